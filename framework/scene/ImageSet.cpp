/*
 * Keeps raw Image pointers in the order they were added and deletes those still held when the set
 * is destroyed. An Image taken out with RemoveImage() is the caller's to delete.
 */
#include "framework/scene/ImageSet.h"

#include <algorithm>

#include "framework/scene/Image.h"

ImageSet::ImageSet() : Debug(L"Image Set") {}

ImageSet::~ImageSet() {
  while (!_images.empty()) {
    Image* image = _images.front();
    // The entry leaves the list first, so the list holds no dead pointer while the Image's
    // destructor runs.
    _images.erase(_images.begin());
    delete image;
  }
}

void ImageSet::AddImage(Image* image) { _images.push_back(image); }

bool ImageSet::HasImage(Image* image) const { return FindImage(image) >= 0; }

int ImageSet::FindImage(Image* image) const {
  auto it = std::find(_images.begin(), _images.end(), image);
  return it == _images.end() ? -1 : static_cast<int>(it - _images.begin());
}

void ImageSet::RemoveImage(Image* image) {
  auto it = std::find(_images.begin(), _images.end(), image);
  if (it != _images.end()) _images.erase(it);
}

Image* ImageSet::GetImage(int index) const {
  return index >= 0 && index < ImageCount() ? _images[static_cast<size_t>(index)] : nullptr;
}
