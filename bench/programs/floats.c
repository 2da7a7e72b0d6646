#include <stdio.h>

int main(void) {
    float x = 0.1f, y = 0.2f;
    for (int i = 0; i < 4000000; ++i) {
        float next_x = x * x - y * y + 0.1f;
        y = 2.0f * (x * y) + 0.2f;
        x = next_x;
    }
    printf("%d\n", (int)(x * 1000.0f));
}
