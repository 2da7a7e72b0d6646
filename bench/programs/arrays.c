#include <stdio.h>
#include <stdlib.h>

int main(void) {
    int* cells = calloc(1000, sizeof *cells);
    int sum = 0;
    for (int round = 0; round < 40000; ++round) {
        for (int i = 0; i < 1000; ++i) {
            cells[i] += i & round;
            sum = (sum + cells[i]) & 16777215;
        }
    }
    printf("%d\n", sum);
}
