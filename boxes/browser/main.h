// What the program does with its command line.
#pragma once

#include "runtime/array.h"

namespace vorn {

// The language's `main`. The first word is the program's own name.
void vorn_main(Array<Text*>* words);

}  // namespace vorn
