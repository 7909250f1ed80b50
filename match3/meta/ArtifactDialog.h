// ArtifactDialog: the artifact collection's pages.  Every artifact of the
// contents file (section "artifacts", key "artifactcount"; sections
// "artifact_%d") has three pages, picked by the artifact's level in the
// profile: level 0 the "title_q", "text_q", "image_q" page, level 1 the
// "title_s" page, level 2 the plain "title" page.  A level outside 0 to 2
// reads as 0.  A missing page key reads as "0".  The artifact exhibits
// have the button ids 151 upwards.  Main thread only.
#pragma once

#include <string>

#include "match3/meta/MetaNumbers.h"
#include "match3/meta/PagedCollectionDialog.h"

class ArtifactDialog : public PagedCollectionDialog {
 public:
  static constexpr int kFirstArtifactButtonId = MetaButton::kFirstArtifact;
  static constexpr int kLevels = 3;

  ArtifactDialog(CollectionHost* owner, Framework* application, Cast* cast, ConfigFile* layout, std::wstring background);
  ~ArtifactDialog() override;

  static const Kind& ArtifactKind();

 protected:
  int VariantOf(ConfigFile* contents, int item) override;
};
