/*
 * Holds an ImageResource as an asset's data: the constructor takes over the pointer, and Delete()
 * frees and nulls it, so the destructor's repeat call finds null and does nothing.
 */
#include "framework/scene/ImageResourceAsset.h"

#include "framework/scene/ImageResource.h"

ImageResourceAsset::ImageResourceAsset(ImageResource* resource) {
  SetName(L"ImageResourceAsset");
  data = resource;
}

ImageResourceAsset::~ImageResourceAsset() { ImageResourceAsset::Delete(); }

void ImageResourceAsset::Delete() {
  delete static_cast<ImageResource*>(data);
  data = nullptr;
}

ImageResource* ImageResourceAsset::GetResource() const { return static_cast<ImageResource*>(data); }
