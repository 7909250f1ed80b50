// Entry point of the main program.
//
// The application object runs a game object that the adventure provides; this
// build does not have that game object yet, so the program says so and stops
// instead of opening an empty window.
#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::fprintf(stderr,
                 "KXN2: the game cannot start yet: this build has no game object.\n");
    return 1;
}
