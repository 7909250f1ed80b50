// EmbeddedJewel: the hosted game, the only application object the plug-in
// makes.  It runs an EmbeddedJewelScript, turns the host's user events into
// the script's requests and hands host events to the host's callback.
#pragma once

#include <cstdint>

#include "match3/flow/Jewel.h"

class EmbeddedJewelScript;

class EmbeddedJewel : public Jewel {
 public:
  using HostEventCallback = void (*)(void* context, int event, intptr_t a, intptr_t b);

  // The hosted board starts at once and reaches nothing outside the
  // machine, whatever the settings files (which the stand-alone game reads
  // too) say: see KeepHostedSettings.
  EmbeddedJewel();
  // The script goes while the object still answers as hosted, so its
  // clean-up waits for no fade on the host's thread.
  ~EmbeddedJewel() override { DeleteScript(); }

  void OnEvent(SDL_Event* event) override;
  bool IsEmbeddedInKXN2Host() override { return true; }
  void SendKXN2HostEvent(int event, void* a, void* b) override;
  // No request of the web services (update check, news, usage tracking,
  // mail) leaves the hosted game: each is dropped here.
  void CreateNewWebUpdater(int mode, std::wstring a, std::wstring b) override;

  void SetHostEventCallback(void* context, HostEventCallback callback) {
    _context = context;
    _callback = callback;
  }
  EmbeddedJewelScript* GetEmbeddedScript() const;

 protected:
  std::unique_ptr<JewelScript> MakeScript() override;

 private:
  void KeepHostedSettings();
  void OnHostUserEvent(int code, intptr_t data1, intptr_t data2);
  void FreeGoldButton();
  void BoardOut();
  void SelectPlayer(const wchar_t* name);

  HostEventCallback _callback = nullptr;
  void* _context = nullptr;
};

// Registers the hosted jewel game as the game FrameworkGame_Startup makes.
extern "C" void FrameworkGame_UseJewelGame();
