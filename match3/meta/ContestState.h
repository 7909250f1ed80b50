// ContestState: the running contest of the stand-alone game, kept by the
// game script from its construction (when "cfg/contest.cfg" enables a
// contest and now lies within its dates) to its destruction.  The settings
// file is at once the dates and recipient, the four dialogs' descriptions
// and texts, and the enter-contest sprite's animation script.
//
// DisableContest ends a contest for this installation: it deletes the
// settings' scrambled twin and, once the player acknowledged an entry,
// marks the game settings so that later runs offer no contest.
//
// Ownership: owns the settings file; the dialogs live in the script's cast
// and the sprite in its menu cast (the casts delete them), so the pointers
// here only find them.  Main thread only.
#pragma once

#include <memory>
#include <string>

class CastMemberButton;
class CKX3ContestConfirmationDialog;
class CKX3ContestEnterInformationDialog;
class CKX3ContestQuestionDialog;
class CKX3ContestRulesDialog;
class ConfigFile;
class MuseumHost;

struct ContestState {
  // The contest's settings and the file whose presence marks it.
  static constexpr const wchar_t* kSettingsName = L"cfg/contest.cfg";
  static constexpr const wchar_t* kScrambledName = L"cfg/contest.cfge";
  // The game settings' key (section "game") that marks the contest entered.
  static constexpr const wchar_t* kEnteredKey = L"tsetnocderetne";

  // Reads the recipient ("address" of section "contest"); `defaultAddress`
  // when the file has none.
  ContestState(MuseumHost* owner, std::unique_ptr<ConfigFile> file, const std::wstring& defaultAddress);
  ~ContestState();
  ContestState(const ContestState&) = delete;
  ContestState& operator=(const ContestState&) = delete;

  // Fields in order.
  MuseumHost* script;  // not owned
  std::unique_ptr<ConfigFile> settings;
  CKX3ContestQuestionDialog* questionDialog = nullptr;
  CKX3ContestRulesDialog* rulesDialog = nullptr;
  CKX3ContestEnterInformationDialog* informationDialog = nullptr;
  CKX3ContestConfirmationDialog* confirmationDialog = nullptr;
  std::wstring recipient;
  CastMemberButton* sprite = nullptr;  // in the script's menu cast
  bool entered = false;
};

// Deletes the scrambled twin of the settings; with a state whose entry was
// acknowledged, writes the entered mark into the game settings.
void DisableContest(ContestState* contest);
