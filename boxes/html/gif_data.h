// The toolkit's GIF decoder, which keeps every image of a file. Its whole state is one object that programs
// can inspect, and its steps are procedures that they can trace.
#pragma once

#include "host/contract.h"

namespace vorn {

struct Image;

using ColorMap = Array<FColor*>;

constexpr int gif_color_map_size = 256;
constexpr int max_lwz_bits = 12;
constexpr int exp_max_lwz = 1 << max_lwz_bits;
constexpr int no_transparent_index = -1;

struct GifData : Object {
    Text* Name;  // of the file
    InputPort* in;
    int Verbose;
    int InCount;      // bytes read so far
    Text* GifBuffer;  // the last sub-block
    int GifBufferSize;
    Text* TempBuffer;  // the image descriptor
    ColorMap* LocalColorMap;
    FColor* TransparentColor;
    int ImageCount;
    Area* callers_area;  // where what outlives the decoding goes
    FPixmap* pix;
    List* ImageList;  // newest first
    int NImages;
    Text* GetCodeBuffer;  // two bytes carried over, then a sub-block
    int curbit;
    int lastbit;
    int done;  // the empty sub-block has been read
    int last_byte;
    int fresh;  // no code of this image has been read yet
    int code;
    int incode;
    int code_size;
    int set_code_size;  // the minimum
    int max_code;       // the next free entry
    int max_code_size;
    int firstcode;
    int oldcode;
    int clear_code;
    int end_code;
    Array<int>* table;  // a prefix code and a suffix byte for each entry
    Array<int>* stack;  // the string being handed out, last byte first
    int sp;
    int zero_data_block;
    ColorMap* color_map;
    int width;  // of the logical screen
    int height;
    int byte4;
    int HasGlobalMap;
    int BitPixel;
    int ColorResolution;
    int Background;
    int AspectRatio;
    int gif89;
    int transparent;  // a colour index, or no_transparent_index
    int delay_time;
    int input_flag;
    int disposal;

    INIT(Any filename, Key<int, "verbose">);
    METHOD(Close, void());
    METHOD(RdByte, int());
    METHOD(RdShort, int());
    METHOD(RdInt, int());
    METHOD(RdBytes, Text*(int count, Key<Text*, "dest">));
    METHOD(Message, void(Text* message, Vector* details));
    METHOD(Error, void(Text* message, Rest details));  // raises
    METHOD(Warning, void(Text* message, Rest details));
    METHOD(Info, void(Key<OutputPort*, "o">));
    METHOD(pix_alloc, void());
    METHOD(pix_done, void(int width, int height, int, int));
    METHOD(pix_set, void(int x, int y, FColor* color));
    METHOD(push, int(int value));
    METHOD(pop, int());
};

// An Image, or an AnimatedGif if the file has several and none was asked for.
PROCEDURE(LoadGif, Image*(Text* filename, Key<FColor*, "TransparentColor">, Key<int, "ImageNumber">,
                          Key<int, "interval">, Key<int, "verbose">));

PROCEDURE(GetDataBlock, int(GifData* gif, Key<Text*, "dest">, Key<int, "desti">));  // answers its length
void skip_data_blocks(GifData* gif);
bool gif_file_ends(GifData* gif);  // where the next byte would be

// Both answer a negative number at the end of the image's data, and start afresh when their flag is set.
PROCEDURE(GetCode, int(GifData* gif, int code_size, int reset));
PROCEDURE(LWZReadByte, int(GifData* gif, int start, int minimum_code_size));

PROCEDURE(Short, int(int low, int high));
PROCEDURE(dump, void(Text* bytes, Key<Text*, "msg">, Key<int, "nbytes">, Key<OutputPort*, "port">));

}  // namespace vorn
