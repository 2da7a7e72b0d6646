#include <stdio.h>
#include <stdlib.h>

struct tree {
    struct tree *left, *right;
};

static struct tree* grow(int depth) {
    struct tree* tree = malloc(sizeof *tree);
    tree->left = depth ? grow(depth - 1) : NULL;
    tree->right = depth ? grow(depth - 1) : NULL;
    return tree;
}

static int count_and_free(struct tree* tree) {
    int count = tree->left ? 1 + count_and_free(tree->left) + count_and_free(tree->right) : 1;
    free(tree);
    return count;
}

int main(void) {
    int sum = 0;
    for (int i = 0; i < 2000; ++i) sum += count_and_free(grow(10));
    printf("%d\n", sum);
}
