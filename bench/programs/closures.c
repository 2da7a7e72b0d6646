#include <stdio.h>
#include <stdlib.h>

struct counter {
    int (*call)(struct counter*, int step);
    int count;
};

static int advance(struct counter* self, int step) { return self->count += step; }

static struct counter* make_counter(int count) {
    struct counter* counter = malloc(sizeof *counter);
    counter->call = advance;
    counter->count = count;
    return counter;
}

int main(void) {
    int sum = 0;
    for (int i = 0; i < 1500000; ++i) {
        struct counter* counter = make_counter(i);
        for (int step = 0; step < 5; ++step) sum = (sum + counter->call(counter, step)) & 16777215;
        free(counter);
    }
    printf("%d\n", sum);
}
