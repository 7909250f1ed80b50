// PopupHintPicturesAhead: the pictures of the popup hints that a board's
// first turns may open, read in the idle frames before the board shows.
//
// A popup hint reads its picture, its balloon and (once) its done button
// from their files when it opens, which is in the middle of a turn poll.
// When a board is set up the files those hints would read are named here;
// the frames of the wait before the board picture read them, one a frame,
// and the hint that opens takes the picture read for its very file (any
// other it reads itself, as before).  Names left unread or pictures left
// untaken go with the next board's names or with the board's end.
//
// Main thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/scene/Image.h"

struct PopupHintPicturesAhead {
  struct Picture {
    std::wstring file;
    std::shared_ptr<Image> image;  // null until read
  };
  std::vector<Picture> pictures;

  // The files to read for the next board, each once (empty names are left out).
  void Name(const std::vector<std::wstring>& files) {
    pictures.clear();
    for (const std::wstring& file : files) {
      if (file.empty()) continue;
      bool known = false;
      for (const Picture& picture : pictures) known = known || picture.file == file;
      if (!known) pictures.push_back({file, nullptr});
    }
  }
  bool HasUnread() const {
    for (const Picture& picture : pictures)
      if (!picture.image) return true;
    return false;
  }
  // Reads the first named file still unread; false when none is left.
  bool ReadNext(SDL_PixelFormat* format) {
    for (Picture& picture : pictures) {
      if (picture.image) continue;
      picture.image = std::make_shared<Image>(picture.file, format);
      return true;
    }
    return false;
  }
  // The picture read for `file`, now the caller's; else `file` read now.
  std::shared_ptr<Image> Take(const std::wstring& file, SDL_PixelFormat* format) {
    for (auto it = pictures.begin(); it != pictures.end(); ++it) {
      if (it->file != file || !it->image) continue;
      std::shared_ptr<Image> image = std::move(it->image);
      pictures.erase(it);
      return image;
    }
    return std::make_shared<Image>(file, format);
  }
  void Clear() { pictures.clear(); }
};
