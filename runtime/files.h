// The host's files, by descriptor. Slices are checked; a read or write that the host refuses raises an error.
#pragma once

#include "runtime/array.h"

namespace vorn {

constexpr int no_handle = -1;
constexpr int standard_input_handle = 0;
constexpr int standard_output_handle = 1;
constexpr int standard_error_handle = 2;

enum SeekOrigin : int { seek_from_start, seek_from_current, seek_from_end };

// The mode starts with "r", "w" or "a". Answers no_handle if the host refuses, or for a directory, and then
// errno says why.
int host_open(Text* filename, Text* mode);
int host_close(int handle);

int host_read(int handle, Text* into, int start, int count);        // what one read gives; 0 at the end
int host_read_block(int handle, Text* into, int start, int count);  // less than count only at the end
int host_write(int handle, Text* from, int start, int count);
int host_flush(int handle);
int host_seek(int handle, int offset, int origin);
int host_file_length(int handle);

// For those who have nobody to report to: answers whether all were written, and never raises.
bool write_bytes(int handle, std::string_view bytes);
// What host_write raises when the host refuses: "Write failed on " the file and the reason.
[[noreturn]] void write_failed(int handle, int error_number);

// One byte, or -1 at the end or on failure; freadc answers the character 0 for those.
int read_byte(int handle);
char freadc(int handle);
void fwritec(int handle, char character);

void host_rename(Text* old_name, Text* new_name);
int file_modified_time(Text* filename);  // in seconds since 1970; 0 if it cannot be examined

Text* current_directory();  // as it was when first asked for
Text* get_init_file();      // null if there is none

int HAbsFilename(Text* filename);
int HIsWin32();

void output_newline();
void write_text_stdout(Text* text);

}  // namespace vorn
