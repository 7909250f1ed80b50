// ImageResourceAsset: the image registry's asset, whose data is an
// ImageResource; the sheet goes with the asset, exactly once, whether the
// registry calls Delete() before destroying it or not.
#pragma once

#include "framework/core/Asset.h"

class ImageResource;

class ImageResourceAsset : public Asset {
 public:
  explicit ImageResourceAsset(ImageResource* resource);
  ~ImageResourceAsset() override;
  void Delete() override;
  ImageResource* GetResource() const;
};
