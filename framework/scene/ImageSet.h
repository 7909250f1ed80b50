// ImageSet: a small owning list of Images; deleting the set deletes every
// Image in it.  A set owns its entries, so it is not copyable.
#pragma once

#include <vector>

#include "framework/core/Debug.h"

class Image;

class ImageSet : public Debug {
 public:
  ImageSet();
  ~ImageSet() override;
  ImageSet(const ImageSet&) = delete;
  ImageSet& operator=(const ImageSet&) = delete;

  // Appends (no duplicate check: add each Image once).
  void AddImage(Image* image);
  bool HasImage(Image* image) const;
  // Index of the first occurrence, -1 when absent.
  int FindImage(Image* image) const;
  // Removes the first occurrence without deleting it.
  void RemoveImage(Image* image);
  // Null for an index outside 0 .. ImageCount() - 1.
  Image* GetImage(int index) const;
  int ImageCount() const { return static_cast<int>(_images.size()); }

 private:
  std::vector<Image*> _images;
};
