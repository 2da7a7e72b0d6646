// Shows a Vorn file inside a page; in a scroll box, if it has the property `scroll-type`.
#pragma once

#include "boxes/core/frame.h"

namespace vorn {

struct File;

struct FileBox : Frame {
    File* fname;

    INIT(Any file_or_name, Rest);
};

}  // namespace vorn
