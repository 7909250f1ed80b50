// The big texts: the large animated words that open and close a round.
// One shows at a time; a request made meanwhile waits (the last one wins).
#include <cwchar>

#include "framework/core/Color.h"
#include "framework/core/ConfigFile.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/flow/JewelScript.h"

namespace {

struct BigText {
  int kind;
  const wchar_t* image;     // a format of the round number for the first-to text
  const wchar_t* position;  // key of section "bigtext"
  int state;                // the animation state started
  int slot;                 // the member it shows in
  bool levelOffset;
};

constexpr BigText kBigTexts[] = {
    {JewelScript::kBigNoMoreMoves, L"img_bigtext_nomoremoves", L"completecenterpos", 1, 1, true},
    {JewelScript::kBigReady, L"img_bigtext_ready", L"readysetgocenterpos", 2, 2, true},
    {JewelScript::kBigGo, L"img_bigtext_go", L"readysetgocenterpos", 3, 3, true},
    {JewelScript::kBigTimesUp, L"img_bigtext_timesup", L"readysetgocenterpos", 5, 5, true},
    {JewelScript::kBigSuperHard, L"img_bigtext_superhard", L"readysetgocenterpos", 2, 2, true},
    {JewelScript::kBigComplete, L"img_bigtext_complete", L"completecenterpos", 8, 8, true},
    {JewelScript::kBigBonusMode, L"img_bigtext_bonusmode", L"bonusmodecenterpos", 18, 18, true},
    {JewelScript::kBigGoAgain, L"img_bigtext_go", L"readysetgocenterpos", 19, 3, true},
    {JewelScript::kBigFirstWins, L"img_bigtext_lydia_wins", L"readysetgocenterpos", 120, 120, true},
    {JewelScript::kBigSecondWins, L"img_bigtext_talia_wins", L"readysetgocenterpos", 122, 122, true},
    {JewelScript::kBigThirdWins, L"img_bigtext_corwin_wins", L"readysetgocenterpos", 124, 124, true},
    {JewelScript::kBigJewelAwarded, L"img_bigtext_jewel_awarded", L"jewelawardedcenterpos", 126, 126, false},
    {JewelScript::kBigTrophyAwarded, L"img_bigtext_trophy_awarded", L"trophyawardedcenterpos", 127, 127, true},
    {JewelScript::kBigYouWin, L"img_bigtext_you_win", L"readysetgocenterpos", 128, 128, true},
    {JewelScript::kBigTie, L"img_bigtext_tie_score", L"readysetgocenterpos", 130, 130, true},
    {JewelScript::kBigFirstTo, L"img_region_5_bigtext_firstto%d", L"readysetgocenterpos", 131, 131, true},
};

const BigText* Find(int kind) {
  for (const BigText& t : kBigTexts)
    if (t.kind == kind) return &t;
  return nullptr;
}

// The slot a member serves: kinds that share one give the first's.
int SlotOf(int kind) {
  const BigText* t = Find(kind);
  return t ? t->slot : 0;
}

bool IsOutcome(int state) {
  return state == JewelScript::kBigTimesUp || state == JewelScript::kBigFirstWins ||
         state == JewelScript::kBigSecondWins || state == JewelScript::kBigThirdWins ||
         state == JewelScript::kBigYouWin || state == JewelScript::kBigTie;
}

constexpr int kBigTextPriority = 4;
// The word's drop shadow: a few pixels right of and below it, so it reads
// as the depth of the letters; a long one stands apart from the word as a
// faint second copy of it.
constexpr int kShadowOffset = 4, kShadowAlpha = 80;
constexpr unsigned kResumeFadeMs = 700;
constexpr int kOpponentGameMode = 5;
constexpr int kLastOffsetLevel = 11;

}  // namespace

std::vector<std::wstring> JewelScript::OpeningBigTextImages() const {
  std::vector<std::wstring> images;
  const int round = _logic ? _logic->GetRoundNumber() : 0;
  for (int kind : {OpeningBigTextKind(), static_cast<int>(kBigGo)}) {
    const BigText* text = Find(kind);
    if (!text) continue;
    wchar_t image[64];
    std::swprintf(image, 64, text->image, round);
    images.emplace_back(image);
  }
  return images;
}

ConfigFile* JewelScript::BigTextSettings() const {
  for (int i = 0; i < kSettingsFiles; ++i)
    if (std::wcscmp(kSettingsFileNames[i], L"cfg/animations/bigtextbounce.cfg") == 0) return _settings[i].get();
  return nullptr;
}

CastMemberImage* JewelScript::GetBigTextMember(int kind) const {
  const auto it = _bigTextMembers.find(SlotOf(kind));
  return it == _bigTextMembers.end() ? nullptr : it->second;
}

void JewelScript::ShowBigText(int kind) {
  if (_bigTextShowing != 0) {
    _bigTextWaiting = kind;
    return;
  }
  const BigText* text = Find(kind);
  if (!text) return;  // nothing to show: the showing state stays 0
  const int level = _logic ? _logic->GetLevelNumber() : 0;
  const int round = _logic ? _logic->GetRoundNumber() : 0;
  FrPoint at(0, 0);
  if (_levels) at = _levels->ValueAsPoint(L"bigtext", text->position, FrPoint(0, 0));
  if (_levels && text->levelOffset && level >= 1 && level <= kLastOffsetLevel) {
    wchar_t key[32];
    std::swprintf(key, 32, L"bigtextoffset%d", level);
    at.x += static_cast<int>(static_cast<double>(_levels->Value(L"bigtext", key, 0.0)));
  }
  wchar_t image[64];
  std::swprintf(image, 64, text->image, round);

  CastMemberImage*& member = _bigTextMembers[text->slot];
  if (!member) {
    member = new CastMemberImage(GetCast(), std::wstring(image), at.x, at.y, kBigTextPriority, false);
  } else if (member->GetImageResourceKey() != image) {
    member->SetImageResource(std::wstring(image));  // the shared member takes this kind's picture
  }
  _bigTextShowing = text->state;
  if (kind == kBigYouWin && _gameMode == kOpponentGameMode) _bigTextShowing = kBigYouWinOpponent;
  _bigTextMember = member;
  // A versus outcome leaves neither side's turn showing.
  if (kind == kBigFirstWins || kind == kBigSecondWins || kind == kBigThirdWins || kind == kBigYouWin || kind == kBigTie)
    ResetTurnDisplay();

  // An outcome takes the first-to text away.
  const auto firstTo = _bigTextMembers.find(SlotOf(kBigFirstTo));
  if (firstTo != _bigTextMembers.end() && firstTo->second && firstTo->second != member &&
      firstTo->second->IsVisible() && IsOutcome(_bigTextShowing))
    firstTo->second->ContinueAnimation(BigTextSettings(), this, kBigFirstToLeaves, 1);

  member->UseSmoothing(true);
  member->UseTransparency(true);
  member->SetDropShadow(kShadowOffset, kShadowOffset, Color(0, 0, 0, 255), kShadowAlpha);
  member->Move(at.x, at.y, false);
  member->FadeStop();
  member->Hide();
  ConfigFile* settings = BigTextSettings();
  if (kind == kBigComplete && settings) {
    // The complete animation plays the level's own win sound.  The define
    // lives in memory only: the shipped animation file is never rewritten.
    wchar_t sound[32];
    std::swprintf(sound, 32, L"AU_WIN%d", level);
    settings->SetRunTimeValue(L"Defines", L"SOUND_VALUE", sound);
  }
  member->ContinueAnimation(settings, this, _bigTextShowing, 1);
}

int JewelScript::EndBigText() {
  const int ended = _bigTextShowing;
  _bigTextShowing = 0;
  _bigTextMember = nullptr;
  _bigTextPausedState = -1;
  if (_bigTextWaiting != 0) {
    const int next = _bigTextWaiting;
    _bigTextWaiting = 0;
    ShowBigText(next);
  }
  return ended;
}

void JewelScript::PauseBigText(int fadeOutMs) {
  if (_bigTextShowing == 0 || !_bigTextMember) return;
  if (_bigTextPausedState < 0 && _bigTextMember->GetState() >= 0) _bigTextPausedState = _bigTextMember->GetState();
  _bigTextMember->FadeStop();
  // Out of its state its animation waits: nothing it would start or end
  // happens behind the pause.
  _bigTextMember->ChangeState(-1);
  if (fadeOutMs > 0) {
    _bigTextMember->FadeOut(0, static_cast<unsigned>(fadeOutMs), nullptr);
  } else {
    _bigTextMember->SetAlpha(0);
  }
}

void JewelScript::ResumeBigText() {
  if (_bigTextShowing == 0 || !_bigTextMember || _bigTextPausedState < 0) return;
  _bigTextMember->ContinueAnimation(BigTextSettings(), this, _bigTextPausedState, 1);
  _bigTextMember->FadeIn(255, kResumeFadeMs, nullptr);
  _bigTextPausedState = -1;  // the next pause remembers the state of then
}
