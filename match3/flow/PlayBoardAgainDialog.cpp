// The try-board-again dialog.
#include "match3/flow/PlayBoardAgainDialog.h"

#include "framework/dialogs/DialogItem.h"
#include "match3/flow/ConfigFilePlayBoardAgainDialog.h"

// Builds the dialog from a layout object that the base class, Build and the key handler all read;
// the pointer is kept and read again at each key press, so the layout must outlive the dialog.
PlayBoardAgainDialog::PlayBoardAgainDialog(ConfigFilePlayBoardAgainDialog* settings, Cast* cast, int id,
                                           DialogListener* listener)
    : CastMemberDialogResizable(settings, cast, id, nullptr, listener) {
  // Called from the constructor, this runs this class's Build even if a derived class overrides
  // it.
  Build(settings);
}

void PlayBoardAgainDialog::Build(ConfigFilePlayBoardAgainDialog* settings) {
  SetName(L"PlayBoardAgainDialog");
  _settings = settings;
  if (!settings) return;
  _body = AddTextBox(settings->bodyText, settings->bodyPos.x, settings->bodyPos.y, settings->bodyColour,
                     settings->bodyFont, settings->bodyJustify, settings->bodyDim, 2, 0);
  if (_body) {
    _body->SetShadowDepth(settings->bodyShadowDepth);
    _body->SetText(settings->bodyText);
  }
}

bool PlayBoardAgainDialog::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphanumeric) {
  // The click sounds for whatever key arrives, before the base class decides what the key does.
  if (_settings && _settings->playClick) PlayNamedSound(L"AU_SELECT");
  return CastMemberDialogResizable::KeyDown(key, mod, unicode, alphanumeric);
}
