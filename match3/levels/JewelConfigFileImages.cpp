// The "spacesitems" section: the space and marker images and the item strips.
#include <algorithm>

#include "framework/core/ConfigImageLoader.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/levels/JewelKeys.h"

using jewelkeys::Key;

// Both tables pair a key with a pointer to member, so one loop fills many different fields of this
// object; a new image needs only a new row. Image kinds whose key is missing keep whatever their
// table entry held before.
void JewelConfigFile::ReadSpacesItems() {
  const std::wstring s = L"spacesitems";
  itemShadow = PointValue(s, L"itemshadow", FrPoint(0, 0));
  struct Space {
    const wchar_t* key;
    Image* JewelConfigFile::*member;
    bool alpha;
    int columns;
  };
  static const Space kSpaces[] = {
      {L"normalspaceimg", &JewelConfigFile::normalSpaceImage, false, 4},
      {L"silverspaceimg", &JewelConfigFile::silverSpaceImage, true, 9},
      {L"goldspaceimg", &JewelConfigFile::goldSpaceImage, true, 9},
      {L"silverspaceimg2", &JewelConfigFile::silverSpaceImage2, true, 6},
      {L"goldspaceimg2", &JewelConfigFile::goldSpaceImage2, true, 6},
      {L"goldspaceimg3", &JewelConfigFile::goldSpaceImage3, true, 7},
      {L"minispace0img", &JewelConfigFile::miniSpace0Image, false, 4},
      {L"minispaceimg", &JewelConfigFile::miniSpaceImage, false, 9},
      {L"markermove", &JewelConfigFile::markerMoveImage, false, 4},
      {L"markerselect", &JewelConfigFile::markerSelectImage, false, 4},
  };
  for (const Space& space : kSpaces)
    this->*space.member = ConfigImageLoader::NewImage(*this, s, space.key, space.alpha, space.columns, 1);

  // The frames field is only the default count, used when the file has no entry under framesKey.
  struct Strip {
    const wchar_t* key;
    const wchar_t* framesKey;
    int frames;
    ImageTable JewelConfigFile::*table;
  };
  static const Strip kStrips[] = {
      {L"item%d", L"item%dframes", 11, &JewelConfigFile::itemImages},
      {L"item%dm", L"item%dmframes", 9, &JewelConfigFile::itemImagesM},
      {L"item%dm1", L"item%dm1frames", 21, &JewelConfigFile::itemImagesM1},
      {L"item%dm2", L"item%dm2frames", 21, &JewelConfigFile::itemImagesM2},
      {L"item%dfall", L"item%dfallframes", 16, &JewelConfigFile::itemImagesFall},
      {L"item%dfall1", L"item%dfall1frames", 9, &JewelConfigFile::itemImagesFall1},
  };
  // The keys are built in two strings, so that looking the many missing
  // ones up allocates nothing.
  std::wstring key;
  // A second string is needed because key must still name the image when NewImage runs, after the
  // frame count's key has been built.
  std::wstring other;
  // Kind 0 gets no strips and a last frame of 0, but its buried image is still looked up, as
  // "buried0".
  for (int n = 0; n < kItemKinds; ++n) {
    itemMouseOverLastFrame[n] = 0;
    if (n > 0) {
      for (size_t i = 0; i < sizeof kStrips / sizeof kStrips[0]; ++i) {
        const Strip& strip = kStrips[i];
        jewelkeys::KeyTo(key, strip.key, n);
        if (!Text(s, key, L"").empty()) {
          // A frame count from the file is held to what a strip can hold
          // before the image is cut into that many frames.
          jewelkeys::KeyTo(other, strip.framesKey, n);
          // With no "item5frames" in the file, "item5" is cut into 11 frames; a count of 0 or
          // below becomes 1.
          const int frames = std::clamp(Int(s, other, strip.frames), 1, kMaxFrames);
          (this->*strip.table)[n] = ConfigImageLoader::NewImage(*this, s, key, true, frames, 1);
        }
        // Read once per kind, on the first pass through the strips, and whether or not that
        // strip's image exists; the default is 3.
        if (i == 0) {
          jewelkeys::KeyTo(other, L"item%dmouseoverlastframe", n);
          itemMouseOverLastFrame[n] = Int(s, other, 3);
        }
      }
    }
    jewelkeys::KeyTo(key, L"buried%d", n);
    if (!Text(s, key, L"").empty()) buriedImages[n] = ConfigImageLoader::NewImage(*this, s, key, true, 1, 1);
  }
}
