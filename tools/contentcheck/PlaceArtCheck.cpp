/*
 * Judges search scenes from their decoded pictures in two separate ways, adding a message for each
 * finding to the caller's error list. For layouts, each scene's backdrop is reduced to a list of
 * brightness steps and the lists are correlated pair by pair. For hiding, an object's opaque
 * pixels are tested against the props that come later in the scene's pieces, so the order of the
 * pieces decides the result. The scenes are only read, and nothing is kept between calls.
 */
#include "tools/contentcheck/PlaceArtCheck.h"

#include <cmath>
#include <cstdio>

namespace tools {

namespace {

constexpr int kCell = 16;
constexpr uint8_t kOpaque = 128;  // a pixel that counts as the object's own

// Where the picture's brightness changes, cell by cell: the mean brightness
// of every 16 px cell, then how much it differs from the next cell to the
// right and the one below, less the mean of all.  A recoloured picture keeps
// its edges where they were; noise and gradients within a cell do not count.
std::vector<double> Edges(const ArtPicture& p)
{
    // Integer division drops a strip narrower than a cell at the right and bottom: 800 x 600 gives
    // 50 x 37 cells, and the last 8 rows go unread.
    const int cols = p.width / kCell, rows = p.height / kCell;
    std::vector<double> mean(size_t(cols) * size_t(rows), 0.0);
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < cols; ++cx) {
            double sum = 0;
            for (int y = cy * kCell; y < (cy + 1) * kCell; ++y)
                for (int x = cx * kCell; x < (cx + 1) * kCell; ++x) {
                    const uint8_t* px = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
                    sum += 0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2];
                }
            mean[size_t(cy) * size_t(cols) + size_t(cx)] = sum / (kCell * kCell);
        }
    std::vector<double> edges;
    // The last row and column lack a neighbour to compare with, so 50 x 37 cells give 49 x 36 =
    // 1764 values.
    for (int cy = 0; cy + 1 < rows; ++cy)
        for (int cx = 0; cx + 1 < cols; ++cx) {
            const double here = mean[size_t(cy) * size_t(cols) + size_t(cx)];
            edges.push_back(std::fabs(mean[size_t(cy) * size_t(cols) + size_t(cx) + 1] - here) +
                            std::fabs(mean[size_t(cy + 1) * size_t(cols) + size_t(cx)] - here));
        }
    double all = 0;
    for (double e : edges)
        all += e;
    // The total is complete before the first subtraction, so every value loses the same mean.
    // LayoutLikeness needs this zero mean for its sums to form a correlation. An empty list never
    // reaches the division.
    for (double& e : edges)
        e -= all / double(edges.size());
    return edges;
}

std::string Percent(double share)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", share * 100);
    return text;
}

std::string Likeness(double likeness)
{
    char text[64];
    std::snprintf(text, sizeof text, "likeness %.2f, at most %.2f", likeness, kMostLayoutLikeness);
    return text;
}

// Gives the first match in drawing order, or null. The pointer leads into the scene's own pieces,
// so it holds only as long as they stay in place.
const ScenePiece* Backdrop(const SceneArt& scene)
{
    for (const ScenePiece& p : scene.pieces)
        if (p.kind == PieceKind::kProp && p.picture.width >= kBackdropWidth && p.picture.height >= kBackdropHeight)
            return &p;
    return nullptr;
}

}  // namespace

double LayoutLikeness(const ArtPicture& a, const ArtPicture& b)
{
    // Equal sizes give both lists the same length, which the loop below needs as it indexes both
    // by the first one's size. Two cells each way (32 px) leave at least one value.
    if (a.width != b.width || a.height != b.height || a.width < 2 * kCell || a.height < 2 * kCell)
        return 0;
    const std::vector<double> x = Edges(a), y = Edges(b);
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        xy += x[i] * y[i];
        xx += x[i] * x[i];
        yy += y[i] * y[i];
    }
    if (xx <= 0 || yy <= 0)
        return 0;  // a picture without an edge
    return xy / std::sqrt(xx * yy);
}

Cover CoverOf(const SceneArt& scene, size_t index)
{
    Cover cover;
    // An index past the end gives the default cover: no opaque pixel and a free middle.
    if (index >= scene.pieces.size())
        return cover;
    const ScenePiece& object = scene.pieces[index];
    const ArtPicture& own = object.picture;
    // Moves a scene point into each later prop's own coordinates: scene x 105 is column 15 of a
    // prop at x 90. AlphaAt gives 0 outside the picture, so least must be 1 or more, or a prop
    // lying elsewhere would match.
    auto propOver = [&](int sx, int sy, uint8_t least) -> const ScenePiece* {
        for (size_t j = index + 1; j < scene.pieces.size(); ++j) {
            const ScenePiece& prop = scene.pieces[j];
            if (prop.kind == PieceKind::kProp && prop.picture.AlphaAt(sx - prop.x, sy - prop.y) >= least)
                return &prop;
        }
        return nullptr;
    };
    for (int y = 0; y < own.height; ++y)
        for (int x = 0; x < own.width; ++x) {
            if (own.AlphaAt(x, y) < kOpaque)
                continue;
            ++cover.opaque;
            // A pixel counts once however many props lie over it, so covered never exceeds opaque.
            // Props are tested singly: two of alpha 100 do not add up to a cover.
            if (propOver(object.x + x, object.y + y, kOpaque))
                ++cover.covered;
        }
    // The middle is where a player clicks what shows: any trace of a prop
    // there stands in the way.
    if (const ScenePiece* over = propOver(object.x + own.width / 2, object.y + own.height / 2, 1)) {
        cover.middleFree = false;
        cover.middleUnder = over->name;
    }
    return cover;
}

void CheckObjectsHalfHidden(const SceneArt& scene, std::vector<std::string>* errors)
{
    for (size_t i = 0; i < scene.pieces.size(); ++i) {
        const ScenePiece& object = scene.pieces[i];
        if (object.kind != PieceKind::kObject)
            continue;
        const std::string where = "hidden object " + object.name + " of " + scene.file;
        const Cover cover = CoverOf(scene, i);
        // Share would give 0 here, so going on would also report the object as too little covered.
        if (cover.opaque == 0) {
            errors->push_back(where + " has no opaque pixel to find");
            continue;
        }
        const double share = cover.Share();
        // Both limits themselves pass: of 200 opaque pixels, 30 to 130 may be covered.
        if (share < kLeastCovered)
            errors->push_back(where + " is " + Percent(share) + " under the props drawn over it: it should lie " +
                              Percent(kLeastCovered) + " to " + Percent(kMostCovered) + " hidden among them");
        else if (share > kMostCovered)
            errors->push_back(where + " is " + Percent(share) + " under the props drawn over it: more than " +
                              Percent(kMostCovered) + " is too hidden to find");
        // Tested apart from the share, so one object can get two messages.
        if (!cover.middleFree)
            errors->push_back(where + " has its middle under " + cover.middleUnder +
                              ": a player clicks where it shows, and its middle should");
    }
}

void CheckOwnLayouts(const std::vector<SceneArt>& scenes, std::vector<std::string>* errors)
{
    std::vector<const ScenePiece*> backdrops;
    for (const SceneArt& scene : scenes) {
        // A missing backdrop is stored as null, so that backdrops[i] still belongs to scenes[i].
        backdrops.push_back(Backdrop(scene));
        if (!backdrops.back())
            errors->push_back("search scene " + scene.file + " has no backdrop (a scenery picture of " +
                              std::to_string(kBackdropWidth) + " x " + std::to_string(kBackdropHeight) + ")");
    }
    // Takes each pair once: four scenes make six comparisons.
    for (size_t i = 0; i < scenes.size(); ++i)
        for (size_t j = i + 1; j < scenes.size(); ++j) {
            if (!backdrops[i] || !backdrops[j])
                continue;
            const double likeness = LayoutLikeness(backdrops[i]->picture, backdrops[j]->picture);
            if (likeness >= kMostLayoutLikeness)
                errors->push_back("the backdrops of " + scenes[i].file + " and " + scenes[j].file + " are laid out alike (" +
                                  Likeness(likeness) + "): each place needs a picture of its own, not another's recoloured");
        }
}

}  // namespace tools
