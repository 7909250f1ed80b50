// The look of the places' search scenes, from their decoded pictures: every
// place has a backdrop laid out its own way (not another place's picture
// recoloured), and every hidden object lies partly under a prop drawn over
// it, yet shows enough of itself, and its middle, to be found and clicked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Straight (not premultiplied) 8-bit RGBA, row after row.
struct ArtPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    uint8_t AlphaAt(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3];
    }
};

enum class PieceKind {
    kObject,  // a hidden object the player looks for
    kProp,    // scenery, or a decoy that is drawn and takes clicks
    kOther,   // drawn but neither (coins, jewels, animations, ...)
};

// One item of a scene, where the scene's file places it (its top-left
// corner), with its picture's first cel.
struct ScenePiece {
    std::string name;
    PieceKind kind = PieceKind::kOther;
    int x = 0, y = 0;
    ArtPicture picture;
};

// A place's search scene: its pieces in drawing order (later ones in front).
struct SceneArt {
    std::string file;
    std::vector<ScenePiece> pieces;
};

// Of an object's opaque pixels, the share that props may cover: below the
// first it is not hidden among them, above the second it is hard to find.
constexpr double kLeastCovered = 0.15;
constexpr double kMostCovered = 0.65;
// Two backdrops laid out alike at least this much read as one place (one
// layout recoloured with another seed comes to 0.39 and more, two layouts of
// their own to 0.2 at most).
constexpr double kMostLayoutLikeness = 0.3;
// A backdrop is a prop at least this large.
constexpr int kBackdropWidth = 800, kBackdropHeight = 600;

// How alike two pictures are laid out, whatever their colours: the
// correlation (-1 to 1) of where their brightness changes from one 16 px
// cell to the next.  0 for pictures of different sizes, too small to have a
// cell's neighbour, or without an edge.
double LayoutLikeness(const ArtPicture& a, const ArtPicture& b);

// Of the object (pieces[index]), the share of its opaque pixels that a prop
// drawn after it covers, and whether its middle is free of every such prop.
struct Cover {
    int opaque = 0, covered = 0;
    bool middleFree = true;
    std::string middleUnder;  // the prop over the middle, when not free
    double Share() const { return opaque ? double(covered) / opaque : 0; }
};
Cover CoverOf(const SceneArt& scene, size_t index);

// Every object of the scene partly covered, and its middle free.
void CheckObjectsHalfHidden(const SceneArt& scene, std::vector<std::string>* errors);

// No two scenes' backdrops laid out alike; a scene without a backdrop is
// reported.
void CheckOwnLayouts(const std::vector<SceneArt>& scenes, std::vector<std::string>* errors);

}  // namespace tools
