// Graphics of a fixed size that show a colour or a picture.
#pragma once

#include "boxes/core/rectangular_graphic.h"

namespace vorn {

struct File;

// Filled with the inherited `color`.
struct Background : SimpleGraphic {
    int width;  // as asked for; it hides the width that layout assigns
    int height;

    INIT(int width, int height, Rest);
};

struct Image : Background {
    Any bits;     // an FPixmap or a HostBitmap
    File* fname;  // null unless the picture was read from a file

    INIT(Any picture_or_file_name);
};

// Null unless the file holds a GIF picture.
PROCEDURE(get_image, FPixmap*(File* file));

}  // namespace vorn
