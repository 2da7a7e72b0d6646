// URLs as files, and the arithmetic of their paths.
#pragma once

#include "kernel/http_file.h"

namespace vorn {

// The longest address that is followed. A file's name is printed whole, in the location field and in
// messages, and with the directory that it is relative to it must fit in a string buffer.
constexpr int longest_address = 64 << 10;

// Fails, saying so, for an address longer than that.
void check_address_length(Text* url);

// http://host[:port][/path] or file:path.
File* parse_absolute_url(Text* url);

// An absolute URL, or one that is relative to a file.
File* resolve_url(HttpFile* base, Text* url);

// host[:port][/path], between two indexes of the text.
HttpFile* parse_http_name(Text* text, int start, int end);

// A name in a directory whose path ends in "/". Unless `literal`, one leading ".." steps up.
Text* url_file_cat(Text* directory, Text* name, int literal);

// The directory of a path, ending in "/". A path without a dot is taken to name a directory itself.
Text* anchor_file_name(Text* path);

}  // namespace vorn
