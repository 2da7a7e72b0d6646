#include <stdio.h>

struct shape {
    const struct methods* methods;
    int width;
};

struct methods {
    int (*area)(struct shape*, int height);
};

static int shape_area(struct shape* self, int height) { return self->width; }
static int rectangle_area(struct shape* self, int height) { return self->width * height; }

int main(void) {
    static const struct methods shape_methods = {shape_area}, rectangle_methods = {rectangle_area};
    struct shape shape = {&shape_methods, 3}, rectangle = {&rectangle_methods, 3};
    struct shape* shapes[] = {&shape, &rectangle};
    int sum = 0;
    for (int i = 0; i < 15000000; ++i) sum = (sum + shapes[i & 1]->methods->area(shapes[i & 1], i)) & 16777215;
    printf("%d\n", sum);
}
