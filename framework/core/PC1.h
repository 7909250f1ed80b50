// PC1: the PC1 stream cipher with a 128-bit key, framed as decimal text.
//
// Each cipher byte is written as its signed 8-bit value in decimal followed
// by "." (so "-3.17.120."), which travels safely in a form field.  Every
// call starts the key stream afresh and clears the cipher state afterwards.
// The key is EngineSecrets::Pc1Key().
#pragma once

#include <string>

#include "framework/core/Debug.h"

class PC1 : public Debug {
 public:
  PC1() : Debug(L"PC1") {}
  ~PC1() override = default;

  // The framed cipher text of the text narrowed to bytes.
  static std::wstring Encrypt(const std::wstring& plain);
  // The plain text of a framed cipher text; only numbers followed by "."
  // count, and a part that is no number reads as 0.
  static std::wstring Decrypt(const std::wstring& text);
};
