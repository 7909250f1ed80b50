// ConfigFileTellAFriendDialog: the layout of the tell-a-friend box
// ("cfg/dtellfriend.cfg"): the body text, the sender's and the friend's
// address inputs with their labels, and the box's texts.  Section "dialog"
// is the box's dialog description and section "confirmation" that of the
// thank-you box shown after a send; both are read by the boxes.  A missing
// file is not an error: every value then takes its default.
//
// ConfigFileLoginDialog ("cfg/dlogin.cfg") is the same family: a user-name
// and password box with a third label.  Only a multiplayer game reads it.
//
// Read once by the application script and shared by every box of its
// kind; owns its fonts.
#pragma once

#include <string>

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/core/Dimension.h"
#include "framework/core/FrPoint.h"
#include "framework/dialogs/DialogTextLayout.h"

class Font;

// The parts both address layouts read.
using AddressBoxText = DialogTextLayout;
using AddressBoxInput = DialogInputLayout;

class ConfigFileTellAFriendDialog : public ConfigFile {
 public:
  // The longest address an input may allow (the longest an address may be).
  static constexpr int kMaxAddressChars = 254;

  ConfigFileTellAFriendDialog(const std::wstring& fileName, ConfigFile* parent, bool threaded);
  ~ConfigFileTellAFriendDialog() override;
  ConfigFileTellAFriendDialog(const ConfigFileTellAFriendDialog&) = delete;
  ConfigFileTellAFriendDialog& operator=(const ConfigFileTellAFriendDialog&) = delete;

  AddressBoxText body;
  AddressBoxInput sender, friendInput;
  // The labels; both have a shadow depth of 1 when "info"/"shadowcol" is a
  // valid colour (the default black is), else 0.
  AddressBoxText senderLabel, friendLabel;
  std::wstring title, notValid, to, from;

  // Readers shared with the login layout.
  static AddressBoxText ReadBody(ConfigFile& file, const wchar_t* section);
  static AddressBoxInput ReadInput(ConfigFile& file, const wchar_t* section);
  static AddressBoxText ReadLabel(ConfigFile& file, const wchar_t* section, int shadowDepth);
  // 1 when the section's "shadowcol" (default black) is a valid colour.
  static int LabelShadowDepth(ConfigFile& file, const wchar_t* section);
  static std::wstring ReadText(ConfigFile& file, const wchar_t* key);
  static void ReleaseFont(Font*& font);
};

class ConfigFileLoginDialog : public ConfigFile {
 public:
  ConfigFileLoginDialog(const std::wstring& fileName, ConfigFile* parent, bool threaded);
  ~ConfigFileLoginDialog() override;
  ConfigFileLoginDialog(const ConfigFileLoginDialog&) = delete;
  ConfigFileLoginDialog& operator=(const ConfigFileLoginDialog&) = delete;

  AddressBoxText body;
  AddressBoxInput userInput, passwordInput;
  AddressBoxText label1, label2, label3;
  std::wstring title, notValid, userName, password;
};
