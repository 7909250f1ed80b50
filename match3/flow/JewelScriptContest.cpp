// JewelScript: the museum's contest.  Loading its settings against the
// current time, the enter-contest sprite, the prompt of state 191 and the
// four dialogs' buttons, values and closing.  Depends on the contest state
// and dialogs (match3/meta), the engine's game and distributor settings.
#include <ctime>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/ConfigFileGame.h"
#include "framework/core/Framework.h"
#include "framework/dialogs/Control.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberButton.h"
#include "match3/flow/JewelScript.h"
#include "match3/meta/CKX3ContestConfirmationDialog.h"
#include "match3/meta/CKX3ContestEnterInformationDialog.h"
#include "match3/meta/CKX3ContestQuestionDialog.h"
#include "match3/meta/CKX3ContestRulesDialog.h"
#include "match3/meta/ContestState.h"

namespace {

constexpr const wchar_t* kContestSection = L"contest";
constexpr const wchar_t* kContestSpriteImage = L"img_enter_contest";
constexpr int kContestSpritePriority = 5;
constexpr int kContestDialogShowArg = 200;

// Shared by every script in the process, since it sits outside the class; while it is null,
// ContestNow falls back to the system time.
JewelScript::ContestClock gContestClock = nullptr;

long long ContestNow() { return gContestClock ? gContestClock() : static_cast<long long>(std::time(nullptr)); }

// One end of the contest as configured: its calendar fields and, when they
// are valid, the moment as seconds since 1970 UTC.
struct ContestMoment {
  // Whatever was read stays here even when the moment is invalid, because the caller prints these
  // fields in its message.
  int day = -1, month = -1, year = -1;
  long long time = -1;
  bool valid = false;
};

// Reads six keys made of the prefix and a field name, such as "start_day". The date has no usable
// default, so a missing one ends as invalid; the time of day falls back to the caller's values.
ContestMoment ReadContestMoment(ConfigFile& file, const std::wstring& prefix, int hour, int minute, int second) {
  auto number = [&](const wchar_t* key, int def) {
    return ConfigFile::ToIntOrZero(static_cast<double>(file.Value(kContestSection, prefix + key, static_cast<double>(def))));
  };
  ContestMoment m;
  m.day = number(L"day", -1);
  m.month = number(L"month", -1);
  m.year = number(L"year", -1);
  // Only the lower bounds are tested, as too large a day or month is carried over by the
  // conversion below. The early return leaves valid false.
  if (m.day < 1 || m.month < 1 || m.year < 1900) return m;
  std::tm fields{};
  fields.tm_mday = m.day;
  // std::tm counts months from 0 and years from 1900: month 3 of 2024 is stored as 2 and 124.
  fields.tm_mon = m.month - 1;
  fields.tm_year = m.year - 1900;
  fields.tm_hour = number(L"hour", hour);
  fields.tm_min = number(L"minute", minute);
  fields.tm_sec = number(L"second", second);
  // Fields out of their range carry over (day 32 of January is 1 February);
  // a moment before 1970 or beyond time_t counts as unconvertible.
  const std::time_t t = ::timegm(&fields);
  if (t < 0) return m;
  m.time = static_cast<long long>(t);
  m.valid = true;
  return m;
}

// Hides the member and deletes it through its cast, or the script's cast
// that may still hold it queued for removal, or directly.
template <class Member>
void DropContestMember(Member*& member, Cast* fallback) {
  // The member is taken by reference, so the pointer cleared at the end is the contest state's own
  // field. The null tests elsewhere rely on that, and a second call does nothing.
  if (!member) return;
  member->Hide();
  Cast* cast = member->GetCast() ? member->GetCast() : fallback;
  if (cast) {
    cast->SafeDelete(member);
  } else {
    delete member;
  }
  member = nullptr;
}

// The listener is cut before the dialog is hidden and deleted, so that neither step can report
// back to the script about a dialog on its way out.
template <class Dialog>
void DropContestDialog(Dialog*& dialog, Cast* fallback) {
  if (!dialog) return;
  dialog->SetListener(nullptr);
  DropContestMember(dialog, fallback);
}

}  // namespace

// Takes effect at the next LoadContestSettings, the one place that asks for the time; null brings
// the system time back.
void JewelScript::SetContestClock(ContestClock clock) { gContestClock = clock; }

// Leaves _contest null unless every gate passes: not entered before, enabled, both dates valid,
// and now between them. The other contest methods test that pointer first, so a null one switches
// the contest off as a whole.
void JewelScript::LoadContestSettings() {
  // A state of an earlier reading goes first.
  if (_contest) DeleteContest();
  _contest = nullptr;
  ConfigFileGame* game = _framework ? _framework->GetGameConfig() : nullptr;
  // A stored 1 means this player has already entered, and the contest file is not even opened.
  if (game && ConfigFile::ToIntOrZero(static_cast<double>(game->Value(L"game", ContestState::kEnteredKey, 0.0))) == 1) {
    return;
  }
  auto file = std::make_unique<ConfigFile>(ContestState::kSettingsName, false, false, false, false, false);
  // A missing "enabled" key reads as 0, so the contest has to be turned on explicitly.
  if (ConfigFile::ToIntOrZero(static_cast<double>(file->Value(kContestSection, L"enabled", 0.0))) == 0) return;
  const ContestMoment start = ReadContestMoment(*file, L"start_", 0, 0, 0);
  if (!start.valid) {
    DebugVar2(1, L"Invalid START month %d day %d year %d", start.month, start.day, start.year);
    return;
  }
  // With no time given, the end is the last second of its day, so the closing day counts in full;
  // the start defaults to midnight.
  const ContestMoment end = ReadContestMoment(*file, L"end_", 23, 59, 59);
  if (!end.valid) {
    DebugVar2(1, L"Invalid END (month %d day %d year %d)", end.month, end.day, end.year);
    return;
  }
  // Both are seconds from the start. With start 1000 and end 5000, now 5000 gives elapsed 4000
  // against span 4000 and still runs; now 5001 is over.
  const double span = static_cast<double>(end.time - start.time);
  const double elapsed = static_cast<double>(ContestNow() - start.time);
  // An end before the start can never run: it counts as over, whenever now is.
  if (span >= 0 && elapsed < 0) {
    DebugVar2(0, L"Contest NOT started yet (month %d day %d year %d)", start.month, start.day, start.year);
    return;
  }
  if (span < 0 || elapsed > span) {
    DebugVar2(0, L"Contest is OVER (month %d day %d year %d)", end.month, end.day, end.year);
    DisableContest(nullptr);
    return;
  }
  // The recipient is the contest file's, else the distributor's setting;
  // never anything the player types.
  ConfigFile* distributor = _framework ? _framework->GetDistributorConfig() : nullptr;
  const std::wstring desk = distributor ? distributor->Value(kContestSection, L"address", L"").Text() : std::wstring();
  // The settings file moves into the state, which owns it from here on. The sprite and the dialogs
  // only borrow the raw pointer.
  _contest = new ContestState(this, std::move(file), desk);
}

// The order matters: dialogs and sprite were given the settings pointer, so they go before the
// settings do. The two removal methods also return at once when _contest is null, so it is cleared
// last.
void JewelScript::DeleteContest() {
  if (!_contest) return;
  for (int dialog : {CKX3ContestQuestionDialog::kDialogId, CKX3ContestRulesDialog::kDialogId,
                     CKX3ContestEnterInformationDialog::kDialogId, CKX3ContestConfirmationDialog::kDialogId}) {
    CloseContestDialog(dialog);
  }
  RemoveEnterContestSprite();
  _contest->settings.reset();
  delete _contest;
  _contest = nullptr;
}

// ---- the sprite ----------------------------------------------------------------

void JewelScript::ShowEnterContestSprite() {
  if (!_contest) return;
  // Runs before the entered test, so a sprite left from earlier goes even when no new one is made.
  RemoveEnterContestSprite();
  if (_contest->entered) return;
  auto* sprite = new CastMemberButton(GetMenuCast(), kContestSpriteImage, kContestButtonId, 0, 0, kContestSpritePriority);
  sprite->SetButtonListener(this);
  sprite->Hide();
  // The sprite's own states show and place it.
  sprite->ContinueAnimation(_contest->settings.get(), nullptr, kContestSpriteStart, 1);
  _contest->sprite = sprite;
}

void JewelScript::RemoveEnterContestSprite() {
  if (!_contest) return;
  // The sprite was made in the menu cast, so that is its fallback, while the dialogs fall back to
  // GetCast().
  DropContestMember(_contest->sprite, GetMenuCast());
}

// Blocks or frees the sprite without deleting it: the input switches change together, then the
// matching animation state is started.
void JewelScript::SetContestButtonEnabled(bool on) {
  if (!_contest || !_contest->sprite) return;
  CastMemberButton* sprite = _contest->sprite;
  sprite->SetEnabled(on);
  sprite->AllowMouseMoves(on);
  sprite->AllowClicks(on);
  sprite->AllowInput(on);
  sprite->ContinueAnimation(_contest->settings.get(), nullptr, on ? kContestSpriteEnabled : kContestSpriteBlocked, 1);
}

void JewelScript::CheckContestPrompt(int state) {
  // Counts each call, whether or not there is a contest or the state matches.
  ++_contestPromptChecks;
  // Passes on the same button id the sprite carries, so the prompt is handled as a click on it.
  if (_contest && state == kContestPromptState) ButtonClicked(kContestButtonId, 1);
}

// ---- the dialogs ---------------------------------------------------------------

void JewelScript::OpenContestQuestionDialog(int id, int) {
  // Other buttons' clicks may arrive here too; only the contest button's id opens the dialog.
  if (!_contest || id != kContestButtonId) return;
  DisposeDialogs();
  // This pause lasts through the whole chain of dialogs and is lifted by closeAndResume in
  // OnContestDialogButton.
  PauseWithDim(false, false);
  auto* dialog = new CKX3ContestQuestionDialog(_contest->settings.get(), GetCast(), this);
  _contest->questionDialog = dialog;
  dialog->Show(0, 0, -1, -1, false, kContestDialogShowArg);
}

// Moves the player from question to information to confirmation, with the rules as a side step.
// Button ids are read per dialog, so the dialog id is switched on first.
void JewelScript::OnContestDialogButton(int dialog, int button, int) {
  if (!_contest) return;
  ContestState& c = *_contest;
  ConfigFile* settings = c.settings.get();
  // Used where the chain ends; steps from one dialog to the next leave the game paused.
  auto closeAndResume = [this] {
    DisposeDialogs();
    ResumeFromDim(false);
  };
  // An earlier rules dialog is dropped first, so that its pointer is not overwritten and lost. The
  // information dialog stays, since the answer to the rules is written into it.
  auto openRules = [&] {
    CloseContestDialog(CKX3ContestRulesDialog::kDialogId);
    auto* rules = new CKX3ContestRulesDialog(settings, GetCast(), this);
    c.rulesDialog = rules;
    if (Control* background = rules->GetBackgroundControl()) {
      rules->Show(0, 0, background->GetPos().x, background->GetPos().y, true, kContestDialogShowArg);
    }
    rules->Center();
  };
  switch (dialog) {
    case CKX3ContestQuestionDialog::kDialogId:
      if (button == CKX3ContestQuestionDialog::kEnterButtonId) {
        if (c.questionDialog) c.questionDialog->DetachDialog();
        DisposeDialogs();
        auto* information = new CKX3ContestEnterInformationDialog(settings, GetCast(), this);
        c.informationDialog = information;
        information->Show(0, 0, -1, -1, false, kContestDialogShowArg);
        information->Center();
      } else if (button == CKX3ContestQuestionDialog::kDeclineButtonId) {
        closeAndResume();
      }
      break;
    case CKX3ContestRulesDialog::kDialogId:
      if (CKX3ContestEnterInformationDialog* information = c.informationDialog) {
        // Any button but accept counts as a refusal and withdraws an earlier acceptance.
        const bool accepted = button == CKX3ContestRulesDialog::kAcceptButtonId;
        information->SetRulesAccepted(accepted);
        // For a check box a true flag means unchecked.
        if (DialogItem* box = information->GetItemByID(CKX3ContestEnterInformationDialog::kCheckBoxId)) {
          box->Set(nullptr, !accepted, -1, -1);
        }
      }
      break;
    case CKX3ContestEnterInformationDialog::kDialogId: {
      CKX3ContestEnterInformationDialog* information = c.informationDialog;
      if (!information) break;
      if (button == CKX3ContestEnterInformationDialog::kSendButtonId) {
        if (!information->ValidateEmail()) break;  // the label says so
        // Sending needs a valid address first, then accepted rules. Opening the rules ends this
        // click, so the player has to press send again afterwards.
        if (!information->AreRulesAccepted()) {
          openRules();
          break;
        }
        // Copied out before the dialog is detached and disposed of, as the confirmation dialog
        // needs it later.
        const std::wstring sender = information->GetEmail();
        information->DetachDialog();
        DisposeDialogs();
        auto* confirmation = new CKX3ContestConfirmationDialog(settings, GetCast(), this);
        c.confirmationDialog = confirmation;
        confirmation->Show(0, 0, -1, -1, false, kContestDialogShowArg);
        confirmation->Center();
        // Recipient and sender must both be set before sending starts.
        confirmation->SetRecipient(c.recipient);
        confirmation->SetSender(sender);
        confirmation->StartSending();
      } else if (button == CKX3ContestEnterInformationDialog::kCancelButtonId) {
        information->DetachDialog();
        closeAndResume();
      } else if (button == CKX3ContestEnterInformationDialog::kRulesButtonId) {
        openRules();
      }
      break;
    }
    case CKX3ContestConfirmationDialog::kDialogId:
      if (button == CKX3ContestConfirmationDialog::kOkButtonId) {
        // The entry counts only once OK is pressed here; cancelling leaves the flag down and the
        // sprite in place. The flag also keeps ShowEnterContestSprite from making a new sprite.
        c.entered = true;
        RemoveEnterContestSprite();
        DisableContest(_contest);
        closeAndResume();
      } else if (button == CKX3ContestConfirmationDialog::kCancelButtonId) {
        closeAndResume();
      } else if (button == CKX3ContestConfirmationDialog::kTryAgainButtonId) {
        // Sends again from the same dialog, which was already given its recipient and sender.
        if (c.confirmationDialog) c.confirmationDialog->StartSending();
      }
      break;
    default:
      break;
  }
}

// The slider uses only value and the check box only on. Here on means accepted as it stands,
// unlike the inverted flag given to the box's Set.
void JewelScript::OnContestDialogValue(int dialog, int item, int value, bool on) {
  if (!_contest) return;
  if (dialog == CKX3ContestRulesDialog::kDialogId && item == CKX3ContestRulesDialog::kSliderId) {
    if (_contest->rulesDialog) _contest->rulesDialog->ScrollText(value);
  } else if (dialog == CKX3ContestEnterInformationDialog::kDialogId &&
             item == CKX3ContestEnterInformationDialog::kCheckBoxId) {
    if (_contest->informationDialog) _contest->informationDialog->SetRulesAccepted(on);
  }
}

// Drops one dialog by its id. A dialog that is not open or an unknown id is ignored, which lets
// DeleteContest call this for all four without checking.
void JewelScript::CloseContestDialog(int dialog) {
  if (!_contest) return;
  Cast* cast = GetCast();
  switch (dialog) {
    case CKX3ContestQuestionDialog::kDialogId:
      DropContestDialog(_contest->questionDialog, cast);
      break;
    case CKX3ContestRulesDialog::kDialogId:
      DropContestDialog(_contest->rulesDialog, cast);
      break;
    case CKX3ContestEnterInformationDialog::kDialogId:
      DropContestDialog(_contest->informationDialog, cast);
      break;
    case CKX3ContestConfirmationDialog::kDialogId:
      DropContestDialog(_contest->confirmationDialog, cast);
      break;
    default:
      break;
  }
}
