// Jewel: the match-three game's application on the engine's Framework.  It
// owns the game script (made by OnInit) and writes the game's 24-byte record
// into the rich saved game.  EmbeddedJewel is its hosted variant.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "framework/core/Framework.h"

class JewelScript;

class Jewel : public Framework {
 public:
  static constexpr int kRichRecordSize = 24;
  static constexpr int kRichHintFlags = 15;  // hints 1 to 15, one byte each

  Jewel();
  ~Jewel() override;

  bool OnInit(int argc, char** argv) override;
  // After OnInit, on the thread that starts the game: its script's first
  // state's reads and starts done before the first frame.
  void PrepareStartAhead();
  void OnExit() override;
  // Losing the input focus pauses the game behind a dim; getting it back
  // lifts the dim.
  void OnInputFocus() override;
  void OnInputBlur() override;
  // The engine's own handling of a lost focus, once the dim is in place.
  virtual void OnFocusLost();
  void OnMinimize() override;
  void OnKeyDown(SDLKey key, SDLMod mod, unsigned short unicode) override;
  void OnKeyUp(SDLKey key, SDLMod mod, unsigned short unicode) override;
  int LoadOtherResources(int type, bool threaded) override;
  std::wstring GetGameName() override { return L"Kestrel Cross III"; }
  int LoadGameResources(bool threaded) override;
  int GetAudioBufferSize() override;
  void WriteRichSavedGameAppData(void* fileHandle) override;

  JewelScript* GetJewelScript() const { return _script.get(); }
  using RichRecord = std::array<uint8_t, kRichRecordSize>;
  // The record that WriteRichSavedGameAppData writes, little-endian.
  RichRecord BuildRichRecord() const;
  // WriteRichSavedGame with `record` as the game's data in place of the
  // record of this moment: a save written after it was made (on the save
  // writer's thread) writes the record taken when it was made, and reads
  // nothing of the game.
  int WriteRichSavedGameWithRecord(const RichRecord& record, const std::wstring& name, const std::wstring& extension,
                                   const std::wstring& subFolder, int appDataSize, const std::wstring& gameIdText,
                                   const std::wstring& thumbnailFile);

 protected:
  // The script the application runs; the hosted variant makes its own.
  virtual std::unique_ptr<JewelScript> MakeScript();
  // Takes the script off the screen's manager and deletes it.
  void DeleteScript();

  std::unique_ptr<JewelScript> _script;
};
