// JewelScript: the set-up of rounds played against somebody: the rival's
// avatar (state 125, versus rounds and opponent games), the player's
// avatar (state 126, versus rounds), each with its turn display and score
// box in versus rounds, and the opponent's mini board that the board
// picture's state builds, the items' state slides in and the board's way
// out slides away and deletes.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/ImageResources.h"
#include "framework/core/StringUtils.h"
#include "framework/dialogs/ConfigFilePlayers.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberImage.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/board/JewelBoardHost.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/opponents/KX3Avatar.h"
#include "match3/opponents/OpponentDisplay.h"
#include "match3/levels/RoundRecord.h"
#include "match3/opponents/ScoreBox.h"
#include "match3/flow/JewelScript.h"
#include "match3/flow/JewelStates.h"
#include "match3/meta/JewelGameTournament.h"

namespace {

using S = JewelState;

// Both sides of a versus round use this one set of priorities, so the rival's and the player's
// figures are layered the same way.
constexpr int kEyesPriority = 79, kFacePriority = 78, kSilhouettePriority = 77, kGlowPriority = 81;
constexpr int kScoreBoxPriority = 76;
// The score box and its shadow both play this animation number, which keeps the two together.
constexpr int kScoreBoxShow = 200;
// A rival's idle animation: 10 for each rival index, 50 more facing a
// computer opponent; the player's is 30.
constexpr int kRivalIdleStep = 10, kOpponentIdle = 50, kPlayerIdle = 30;
// Frames 0 to 2 of the avatar, silhouette and glow pictures go to the rivals by index, and this
// one to the player.
constexpr int kPlayerFrame = 3;
// These are the delays handed to ChangeState when a set-up state is done. The last one replaces
// the rival's longer wait when the avatars are still there from before.
constexpr int kFirstRivalMs = 5500, kOtherRivalMs = 4500, kPlayerMs = 4000, kSameBoardMs = 1000;
constexpr int kMiniBoardPriority = 50, kMiniShadowPriority = 51;
// The mini board starts off the left edge; its slide-in states.
constexpr int kOpponentMiniX = -212, kOpponentMiniY = 282, kTournamentMiniX = -262, kTournamentMiniY = 288;
// Each shadow starts above and to the left of its board: by 5 and 10 pixels in an opponent game
// (-217, 272 against -212, 282), by 12 and 10 in a tournament game.
constexpr int kOpponentShadowX = -217, kOpponentShadowY = 272, kTournamentShadowX = -274, kTournamentShadowY = 278;
constexpr int kOpponentSlideIn = 10, kOpponentShadowSlideIn = 15, kTournamentSlideIn = 0, kTournamentShadowSlideIn = 5;
constexpr int kMiniBoardAway = 90;

// Where the face and eyes of rival index 0, 1 and 2 sit on the figure.
constexpr int kFaceOffsets[3][2] = {{57, 89}, {47, 95}, {38, 95}};
constexpr int kPlayerFaceX = 70, kPlayerFaceY = 78;

// The format must take exactly one int, and the result must fit 96 wide characters with the
// closing null. With L"r%d" and 3 it gives "r3".
std::wstring VersusKey(const wchar_t* format, int n) {
  wchar_t text[96];
  std::swprintf(text, 96, format, n);
  return text;
}

// "img_region_<level>_avatar_<name><part>": the name comes from the level
// description, so it is joined, not formatted into a fixed buffer.
std::wstring AvatarPartKey(int level, const std::wstring& name, const wchar_t* part) {
  // Level 5, "talia" and "_eyes" give "img_region_5_avatar_talia_eyes". The name has to be in
  // lower case already, as nothing is converted here.
  return L"img_region_" + std::to_wstring(level) + L"_avatar_" + name + part;
}

// A define of the avatar settings: 0 when it is missing.
int VersusDefine(ConfigFile* settings, const wchar_t* key) {
  // Null settings are accepted, so a caller can pass AvatarSettings() unchecked; its positions
  // then become 0.
  if (!settings) return 0;
  return ConfigFile::ToIntOrZero(static_cast<double>(settings->Value(L"Defines", key, L"NoDefault")));
}

// The caller gets a plain pointer but must not delete it while the member is in the cast: removal
// from the cast deletes the member, and the pointer is stale from then on.
CastMemberImage* HiddenImage(Cast* cast, const std::wstring& key, int x, int y, int priority) {
  auto* member = new CastMemberImage(cast, key, x, y, priority, false);
  member->DeleteOnRemovedFromCast(true);
  member->Hide();
  return member;
}

}  // namespace

// Runs the state when it is one of the two avatar states and returns whether it did, so false
// means that the state belongs to somebody else. A new board goes from the rival's state to the
// player's and then to the board picture; opponent games take the same path, but the player's
// state only passes them on.
bool JewelScript::DoVersusState(int state) {
  switch (state) {
    case S::kRivalSetUp:
      DoRivalSetUpState();
      return true;
    case S::kPlayerAvatarSetUp:
      DoPlayerAvatarSetUpState();
      return true;
    default:
      return false;
  }
}

// Compares with lower-case names, so it is right only after DoRivalSetUpState has lowered
// _rivalName. Any other name, an empty one included, gives 0. The result indexes kFaceOffsets and
// the table of x positions, so a new index needs a new entry in both.
int JewelScript::GetRivalIndex() const {
  if (_rivalName == L"talia") return 1;
  if (_rivalName == L"corwin") return 2;
  return 0;
}

// Finds the file by its name and not by a fixed index, so the list of settings files can be
// reordered. The result is null when the list lacks the file or its slot is empty.
ConfigFile* JewelScript::MiniBoardSettings() const {
  for (int i = 0; i < kSettingsFiles; ++i)
    if (std::wstring(kSettingsFileNames[i]) == L"cfg/animations/opponentdisplay.cfg") return _settings[i].get();
  return nullptr;
}

// Reads the name from the level description: level 5, round 2 and quest type 1 look in "level5"
// for "r2silverquest_versus_opp_name". Every quest type other than 1 reads the gold quest's name.
std::wstring JewelScript::RivalShownName() const {
  if (!_levels || !_logic) return std::wstring();
  const int level = _logic->GetLevelNumber();
  const std::wstring quest = _logic->GetQuestType() == 1 ? L"silverquest" : L"goldquest";
  return _levels
      ->Value(VersusKey(L"level%d", level), VersusKey(L"r%d", _logic->GetRoundNumber()) + quest + L"_versus_opp_name",
              L"NoDefault")
      .Text();
}

// Nothing here waits for the pictures. The set-up states make their members whether or not this
// has begun.
void JewelScript::StartVersusPicturesAhead() {
  if (!_framework || !_framework->AllowLoadingThread()) return;
  std::vector<std::wstring> names = VersusPictureNames();
  if (!names.empty()) _versusPicturesAhead.Begin(ImageResources::_self, std::move(names));
}

// The keys must equal the ones the two set-up states build, the lower-case rival name included; a
// picture added there has to be added here too if it is to load ahead. An opponent game lists
// three names, a versus round eleven.
std::vector<std::wstring> JewelScript::VersusPictureNames() const {
  const bool versus = _gameMode == JewelBoardHost::kGameModeVersus;
  if ((!versus && !IsOpponentGame()) || !_logic) return {};
  const int level = _logic->GetLevelNumber();
  std::wstring rival = RivalShownName();
  StringUtils::ToLower(rival);
  // The pictures of states 125 and 126, as they make their members (the
  // score boxes' digits among them).
  std::vector<std::wstring> names = {AvatarPartKey(level, rival, L"_eyes"), AvatarPartKey(level, rival, L"_face"),
                                     VersusKey(L"img_region_%d_avatar_normal", level)};
  // These keys name region 5 at every level, because the turn display, the score boxes and the
  // player's avatar use that region's pictures throughout. At level 5 the normal avatar is
  // therefore listed twice.
  if (versus) {
    for (const wchar_t* name :
         {L"img_region_5_avatar_silhouettes", L"img_region_5_avatar_glow", L"img_region_5_scorebox",
          L"img_region_5_scorebox_shadow", L"img_region_5_avatar_osgood_eyes", L"img_region_5_avatar_osgood_face",
          L"img_region_5_avatar_normal", L"img_bigtext_bignums"})
      names.emplace_back(name);
  }
  return names;
}

void JewelScript::DoRivalSetUpState() {
  // Checked before anything is made, so a pause never leaves a half-built side behind.
  if (WaitWhilePaused(S::kRivalSetUp)) return;
  // The avatar pointer marks the whole side as made. Building again would overwrite the pointers
  // to members still in the cast, so this goes straight to the board picture and skips the
  // player's state too.
  if (_rivalSide.avatar) {  // the same board set up again
    ChangeState(S::kBoardImage, kSameBoardMs);
    return;
  }
  // Must come before the first use of _logic, which is not checked for null below.
  EnsureLogic();
  const int level = _logic->GetLevelNumber();
  ImageResources::Load(VersusKey(L"region_images_%d", level));
  // The name as the level file spells it is the one shown; its lower-case
  // form picks the rival's pictures and behaviour.
  const std::wstring shownName = RivalShownName();
  _rivalName = shownName;
  StringUtils::ToLower(_rivalName);
  const int i = GetRivalIndex();
  Cast* cast = GetGameCast();
  ConfigFile* settings = AvatarSettings();
  VersusSide& side = _rivalSide;
  // The eyes and the face are made first because the avatar takes pointers to both.
  side.eyes = HiddenImage(cast, AvatarPartKey(level, _rivalName, L"_eyes"), 0, 0, kEyesPriority);
  side.face = HiddenImage(cast, AvatarPartKey(level, _rivalName, L"_face"), 0, 0, kFacePriority);
  side.avatar = new KX3Avatar(cast, VersusKey(L"img_region_%d_avatar_normal", level), level, _rivalName, settings,
                              side.eyes, side.face);
  side.avatar->DeleteOnRemovedFromCast(true);
  // For "corwin", index 2, this is animation 20 in a versus round and 2 * 10 + 50 = 70 in an
  // opponent game.
  side.avatar->ContinueAnimation(settings, this, kRivalIdleStep * i + (IsOpponentGame() ? kOpponentIdle : 0), 1);
  side.avatar->SetFrame(i, 0);
  side.avatar->SetFaceOffset(kFaceOffsets[i][0], kFaceOffsets[i][1]);
  side.avatar->SetEyesOffset(kFaceOffsets[i][0], kFaceOffsets[i][1]);
  // An opponent game stops at the avatar: it gets no turn display and no score box, so those
  // pointers of the side are not set here.
  if (_gameMode == JewelBoardHost::kGameModeVersus) {
    static const wchar_t* const kRivalX[3] = {L"LYDIA_X", L"TALIA_X", L"CORWIN_X"};
    MakeTurnDisplay(side, VersusDefine(settings, kRivalX[i]), i);
    MakeScoreBox(side, false, shownName, VersusDefine(settings, L"SCORE_BOX_POS_LEFT_X"));
    PlayRoundSound(L"AU_MINIBOARD");
  }
  // Opponent games also go through the player's state, which passes them on without a delay of its
  // own, so this wait is the one they get before the board picture.
  ChangeState(S::kPlayerAvatarSetUp, i == 0 ? kFirstRivalMs : kOtherRivalMs);
}

void JewelScript::DoPlayerAvatarSetUpState() {
  if (WaitWhilePaused(S::kPlayerAvatarSetUp)) return;
  if (_gameMode != JewelBoardHost::kGameModeVersus) {
    ChangeState(S::kBoardImage);
    return;
  }
  // The rival's eyes start only now, after the wait of the previous state, and before the check
  // below, so this also happens when the player's avatar already exists.
  if (_rivalSide.avatar) {
    _rivalSide.avatar->ResetFace();
    _rivalSide.avatar->PlayEyesAnimation();
  }
  if (_playerSide.avatar) {
    ChangeState(S::kBoardImage, kPlayerMs);
    return;
  }
  EnsureLogic();
  const int level = _logic->GetLevelNumber();
  Cast* cast = GetGameCast();
  ConfigFile* settings = AvatarSettings();
  VersusSide& side = _playerSide;
  // The player's keys are fixed to region 5, while the avatar itself is still given the current
  // level.
  side.eyes = HiddenImage(cast, L"img_region_5_avatar_osgood_eyes", 0, 0, kEyesPriority);
  side.face = HiddenImage(cast, L"img_region_5_avatar_osgood_face", 0, 0, kFacePriority);
  side.avatar =
      new KX3Avatar(cast, L"img_region_5_avatar_normal", level, L"Osgood", settings, side.eyes, side.face);
  side.avatar->DeleteOnRemovedFromCast(true);
  side.avatar->ContinueAnimation(settings, this, kPlayerIdle, 1);
  side.avatar->SetFrame(kPlayerFrame, 0);
  side.avatar->SetFaceOffset(kPlayerFaceX, kPlayerFaceY);
  side.avatar->SetEyesOffset(kPlayerFaceX, kPlayerFaceY);
  MakeTurnDisplay(side, VersusDefine(settings, L"OSGOOD_X"), kPlayerFrame);
  // Hosted, the player list holds nobody: the player is the one the host
  // named, the application's player.
  std::wstring player = _players ? _players->GetCurrentName() : std::wstring();
  if (player.empty() && _framework) player = _framework->GetPlayerName();
  MakeScoreBox(side, true, player, VersusDefine(settings, L"SCORE_BOX_POS_RIGHT_X"));
  PlayRoundSound(L"AU_MINIBOARD");
  ChangeState(S::kBoardImage, kPlayerMs);
}

// The silhouette and the glow share position and frame so that they cover the same figure. Both
// start hidden. Call this once for each side, as it overwrites the side's pointers without
// removing earlier members.
void JewelScript::MakeTurnDisplay(VersusSide& side, int x, int frame) {
  const int y = VersusDefine(AvatarSettings(), L"AVATAR_SOUTH_AMERICA_POS_Y");
  Cast* cast = GetGameCast();
  side.silhouette = HiddenImage(cast, L"img_region_5_avatar_silhouettes", x, y, kSilhouettePriority);
  side.silhouette->SetFrame(frame, 0);
  side.glow = HiddenImage(cast, L"img_region_5_avatar_glow", x, y, kGlowPriority);
  side.glow->SetFrame(frame, 0);
}

void JewelScript::MakeScoreBox(VersusSide& side, bool player, const std::wstring& name, int x) {
  ConfigFile* settings = AvatarSettings();
  const int y = VersusDefine(settings, L"SCORE_BOX_POS_Y");
  Cast* cast = GetGameCast();
  // The box is not made by HiddenImage, so it is given the same deletion rule and hidden start by
  // hand below.
  side.scoreBox = new ScoreBox(settings, player, name, GetBoardHost(), cast, L"img_region_5_scorebox", x, y,
                               kScoreBoxPriority);
  side.scoreBox->DeleteOnRemovedFromCast(true);
  side.scoreBox->Hide();
  side.scoreBox->ContinueAnimation(settings, nullptr, kScoreBoxShow, 1);
  side.scoreShadow = HiddenImage(cast, L"img_region_5_scorebox_shadow", x, y, kScoreBoxPriority);
  side.scoreShadow->ContinueAnimation(settings, nullptr, kScoreBoxShow, 1);
}

// Either side can be missing: an opponent game makes only the rival's avatar, hence the null
// check.
void JewelScript::ResetAvatarFaces() {
  for (KX3Avatar* avatar : {_playerSide.avatar, _rivalSide.avatar}) {
    if (!avatar) continue;
    avatar->ResetFace();
    avatar->PlayEyesAnimation();
  }
}

// Without a tournament or a current round this returns before touching a mini board that is
// already there.
void JewelScript::BuildOpponentMiniBoard() {
  JewelGameTournament* tournament = GetTournamentGame();
  const RoundRecord* round = CurrentRound();
  if (!tournament || !round) return;
  // One left over from an earlier board that its end did not take down.
  DeleteMiniBoard();
  // The opponent's data must be parsed before GetOpponentRecord below, which supplies the name,
  // location and rating.
  if (IsOpponentGame()) tournament->ParseOpponentData();
  const bool opponentGame = IsOpponentGame();
  Cast* cast = GetGameCast();
  std::unique_ptr<Image> picture;
  {
    // A temporary image outside any cast, made only to reach the background picture and its size.
    // The block ends its life once the pixels are copied.
    CastMemberImage back(nullptr, round->miniBackImageKey, 0, 0, kMiniBoardPriority, false);
    Image* source = back.GetImage();
    const int w = source ? source->GetW() : 0, h = source ? source->GetH() : 0;
    if (w > 0 && h > 0) {
      auto* resource = new ImageResource(1, 1, w, h, Canvas::GetDefaultPixelFormat(), true);
      resource->AllowImageDelete(true);  // the picture owns it
      source->Blit(resource, 0, 0);
      // The decorations go onto the copy, so the shared background picture stays as it was. If the
      // source is missing or has no size, picture stays null and the display is built without it.
      DrawBoardDecorations(resource, 0, 0, true);
      picture = std::make_unique<Image>(resource, 0, 0, true, false);
    }
  }
  const TournamentPlayerRecord& record = tournament->GetOpponentRecord();
  _opponentDisplay = new OpponentDisplay(GetBoardHost(), cast, _levels.get(), _logic.get(), picture.get(),
                                         opponentGame ? kOpponentMiniX : kTournamentMiniX,
                                         opponentGame ? kOpponentMiniY : kTournamentMiniY, kMiniBoardPriority, _board);
  // The display was given the bare pointer above; moving the owner into it keeps that same picture
  // alive after this function returns.
  _opponentDisplay->KeepPicture(std::move(picture));
  _opponentDisplay->DeleteOnRemovedFromCast(true);
  _opponentDisplay->UseTransparency(false);
  _opponentDisplay->BuildMiniBoard(record.name, record.location, record.rating);
  _opponentDisplay->AllowMouseMoves(false);
  _opponentDisplay->Show();
  _miniBoardShadow = new CastMemberImage(cast, std::wstring(opponentGame ? L"img_miniboardshadow3" : L"img_miniboardshadow11"),
                                         opponentGame ? kOpponentShadowX : kTournamentShadowX,
                                         opponentGame ? kOpponentShadowY : kTournamentShadowY, kMiniShadowPriority,
                                         false);
  _miniBoardShadow->DeleteOnRemovedFromCast(true);
  _miniBoardShadow->AllowMouseMoves(false);
  _miniBoardShadow->Show();
}

void JewelScript::SlideInMiniBoard() {
  if (!_opponentDisplay) return;
  ConfigFile* settings = MiniBoardSettings();
  const bool opponentGame = IsOpponentGame();
  _opponentDisplay->ContinueAnimation(settings, nullptr, opponentGame ? kOpponentSlideIn : kTournamentSlideIn, 1);
  if (_miniBoardShadow)
    _miniBoardShadow->ContinueAnimation(settings, nullptr,
                                        opponentGame ? kOpponentShadowSlideIn : kTournamentShadowSlideIn, 1);
}

// Only starts the movement; DeleteMiniBoard takes the members down later. Both kinds of game use
// the same animation here, for the board and its shadow alike.
void JewelScript::SlideAwayMiniBoard() {
  if (!_opponentDisplay) return;
  ConfigFile* settings = MiniBoardSettings();
  _opponentDisplay->ContinueAnimation(settings, nullptr, kMiniBoardAway, 1);
  if (_miniBoardShadow) _miniBoardShadow->ContinueAnimation(settings, nullptr, kMiniBoardAway, 1);
}

void JewelScript::DeleteMiniBoard() {
  // The casts give the two pointers one common type, which the braced list needs.
  for (CastMember* member : {static_cast<CastMember*>(_opponentDisplay), static_cast<CastMember*>(_miniBoardShadow)}) {
    if (!member) continue;
    // Leaving the cast deletes the member because of the flag, so a delete here as well would free
    // it twice. A member in no cast can't be removed from one and is deleted directly.
    if (member->GetCast()) {
      member->DeleteOnRemovedFromCast(true);
      member->SetCast(nullptr);
    } else {
      delete member;
    }
  }
  // Cleared so that a second call, or a slide after the deletion, finds nothing to do.
  _opponentDisplay = nullptr;
  _miniBoardShadow = nullptr;
}
