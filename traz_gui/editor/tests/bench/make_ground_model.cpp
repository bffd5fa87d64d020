// Writes the example model over a regular grid of SIDE x SIDE cells
// (ground_model.h) for the tests of big grids, which cannot keep such a
// model in the tree.
//
//   make_ground_model EXAMPLE_DIR OUTPUT_DIR SIDE
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ground_model.h"

int main(int argc, char **argv)
{
    if (argc != 4 || std::atoi(argv[3]) < 2) {
        std::fprintf(stderr, "usage: make_ground_model EXAMPLE_DIR OUTPUT_DIR SIDE\n");
        return 2;
    }
    std::string why;
    if (!ground_model::Write(argv[1], argv[2], std::atoi(argv[3]), &why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    return 0;
}
