// artgen: renders one art recipe to an image.
//
//   artgen RECIPE.art OUTPUT.png|OUTPUT.jpg
//
// See ArtRender.h for the recipe's keys and Painters.h for the painters.
#include <cstdio>
#include <string>

#include "tools/artgen/ArtRender.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: artgen RECIPE.art OUTPUT.png|OUTPUT.jpg\n");
        return 2;
    }
    tools::Recipe recipe;
    std::string error;
    if (!recipe.Load(argv[1], &error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    cairo_surface_t* image = tools::RenderRecipe(recipe, &error);
    if (!image) {
        std::fprintf(stderr, "artgen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const bool ok = tools::WriteImage(image, argv[2], &error);
    cairo_surface_destroy(image);
    if (!ok) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
