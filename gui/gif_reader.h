// Reads the first image of a GIF file, through which the page shows where the file says so. A problem is one
// line on standard error; a failure answers null.
#pragma once

#include "host/contract.h"

namespace vorn {

FPixmap* LoadGIFFile(Text* filename);
FPixmap* LoadGIF(InputPort* port, int length);  // 0 reads to the end
FPixmap* GIF2FPixmap(Text* data, int offset, int length);

// As LoadGIF, and its messages name what the port reads.
FPixmap* read_gif_from(InputPort* port, int length, Text* name);

// What the last of these to answer null on this thread wrote on standard error; empty if it wrote nothing,
// as for a file that does not open.
const char* why_gif_failed();

}  // namespace vorn
