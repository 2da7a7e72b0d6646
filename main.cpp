#include "boxes/start_up.h"
#include "runtime/errors.h"

int main(int count, char** words) {
    vorn::runtime_main(count, words);
    vorn::HExit(0);
}
