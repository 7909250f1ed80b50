// Helpers of the board sprites' tests: a recording double of the game
// script (JewelBoardHost), item strips in memory, and a board of cell and
// item sprites over a model written as board strings, on a cast driven by
// the hand-driven clock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/ConfigFile.h"
#include "framework/scene/Canvas.h"
#include "framework/scene/Image.h"
#include "framework/scene/ImageResource.h"
#include "match3/JewelBoardHost.h"
#include "match3/JewelGame.h"
#include "match3/JewelItem.h"
#include "match3/JewelMarker.h"
#include "match3/JewelSpace.h"
#include "tests/framework/support/MemberClockSupport.h"
#include "tests/match3/JewelBoardText.h"

namespace jeweltest {

// Questions are answered from public fields that a test sets beforehand, and orders are appended
// to lists or counted. A few orders, such as the resolving flag, the silver number and the cursor,
// also change what a later question answers. The pointers are borrowed: the double deletes
// nothing.
class RecordingBoardHost : public JewelBoardHost {
 public:
  Cast* cast = nullptr;
  bool highDetail = true;
  std::vector<std::wstring> sounds;
  std::vector<int> hints;
  std::vector<int> events;
  // Runs parallel to events: the entry at an index belongs to the event at the same index.
  std::vector<std::pair<int, int>> eventPoints;
  bool padInput = false, padEnabled = true, dimmed = false, resolving = false, freeGoldUsed = false;
  bool popups = true, clockRunning = true;
  int cursor = kCursorNormal;
  std::wstring rival;
  // Answers both GetClock and GetGameTime, and stands still unless a test or the fixture's Click
  // and Run move it.
  unsigned clock = 1000;
  JewelMarker* marker = nullptr;
  JewelSpace* markerSpace = nullptr;
  // All null at first, so a sprite gets no animation description until a test puts one in.
  ConfigFile* anims[static_cast<int>(Anim::kCount)] = {};
  int pendingCharges = 0, matchCount = -1, ticks = 0, released = 0, sparkles = 0, idleDelay = 0;
  int chargesUsed = 0;
  std::vector<int> freeGoldModes;
  // Lets hint 8 answer that it was shown; other hints are recorded but always answer false.
  bool hint8 = false;

  size_t Count(const std::wstring& name) const {
    size_t n = 0;
    for (const auto& s : sounds) n += s == name;
    return n;
  }
  Cast* GetCast() override { return cast; }
  bool IsHighDetail() override { return highDetail; }
  void PlaySound(const std::wstring& name) override { sounds.push_back(name); }
  // The star keeps a pick from a group apart from a plain sound of the same name, so Count must be
  // asked with the star too.
  void PlaySoundOneOf(const std::wstring& group) override { sounds.push_back(group + L"*"); }
  // 668 points to x and y; 663 points to the total and carries 2.
  void SendHostEvent(int event, void* a, void* b) override {
    events.push_back(event);
    // Values are copied out at once, since the sender's integers need not outlive the call. For
    // the coins event b is the number itself in pointer form and must not be followed: a total of
    // 40 with 2 in b is kept as {40, 2}.
    if (event == kHostEventCoins)
      eventPoints.emplace_back(*static_cast<int*>(a), static_cast<int>(reinterpret_cast<intptr_t>(b)));
    else
      eventPoints.emplace_back(*static_cast<int*>(a), *static_cast<int*>(b));
  }
  void ForceMousePosition(int x, int y) override { mouseForced.emplace_back(x, y); }
  bool LastInputFromPad() override { return padInput; }
  int GetCursorKind() override { return cursor; }
  unsigned GetClock() override { return clock; }
  unsigned GetGameTime() override { return clock; }
  bool IsRoundClockRunning() override { return clockRunning; }
  CastMember* GetRoundTimerDisplay() override { return nullptr; }
  ConfigFile* GetAnimation(Anim which) override { return anims[static_cast<int>(which)]; }
  CueListener* GetScriptCueListener() override { return nullptr; }
  JewelMarker* GetMarker() override { return marker; }
  JewelSpace* GetMarkerSpace() override { return markerSpace; }
  void SetMarkerSpace(JewelSpace* space) override {
    markerSpace = space;
    // The marker sprite follows along, as tests read its place. A host without a marker only
    // remembers the cell.
    if (marker) marker->MoveToSpace(space);
  }
  bool IsDimmed() override { return dimmed; }
  bool IsGamePadEnabled() override { return padEnabled; }
  bool IsResolving() override { return resolving; }
  void SetResolving(bool on) override { resolving = on; }
  void SetLastMoveTime(unsigned) override {}
  void SetIdleHintDelay(int ms) override { idleDelay = ms; }
  void SetSpacesLeftBeforeMove(int) override {}
  void SetMatchCount(int n) override { matchCount = n; }
  bool IsPointsPopupOn() override { return popups; }
  bool IsExtendedMode() override { return false; }
  bool IsFreeGoldUsed() override { return freeGoldUsed; }
  void SetFreeGoldUsed(bool on) override { freeGoldUsed = on; }
  void AddPendingFreeGoldCharge() override { ++pendingCharges; }
  std::wstring GetRivalName() override { return rival; }
  bool ShowPopupHint(int hint, int x, int y, int) override {
    hints.push_back(hint);
    // Runs parallel to hints, which gets its entry in the line above.
    hintAt.emplace_back(x, y);
    return hint == 8 && hint8;
  }
  // Leaving the wand mode gives the normal cursor back, as the script does.
  void SetFreeGoldMode(int mode) override {
    freeGoldModes.push_back(mode);
    if (mode == 1) cursor = kCursorNormal;
  }
  void UseFreeGoldCharge() override { ++chargesUsed; }
  void EmitSparkles(int n, int, int) override { sparkles += n; }
  void QueueGoldShimmer(bool) override {}
  void ComposeBoardBackground() override {}
  void TickTimerWarning() override { ++ticks; }
  void ReleaseHintedItems() override { ++released; }

  // ---- the board view's side ----
  bool inPlay = true, shown = true, hintsOn = false, tournament = false, versusRival = false;
  bool menuEnabled = true, inGameMenuUp = false, restartAllowed = true, menuBlocked = false;
  int gameMode = 1, silver = 0, cellsAdded = 0, awardsWaiting = 0, awardAnimations = 0, matchAllResult = 0;
  // ShowPopupHint does not add to this list, so a hint raised during the test still counts as not
  // shown when the board asks again.
  std::vector<int> hintsShown;  // hints already shown before the test
  std::vector<int> states, bigTexts, matchAllKinds, musicFades, awardKinds;
  std::vector<std::pair<int, int>> turned, rivalTurned, hintAt;
  std::vector<int> scores;
  int music = 7, tournamentUpdates = 0, grants = 0, rivalFreeGold = 0, reactions = 0, opponentChecks = 0;
  int roomMenus = 0, disposals = 0, resumes = 0, boardFaded = 0, freeGoldButtons = 0;
  bool scoreDisplay = true, silverDisplay = true;
  std::vector<std::pair<int, int>> mouseForced;

  bool IsBoardInPlay() override { return inPlay; }
  bool IsBoardShown() override { return shown; }
  bool AreHintsOn() override { return hintsOn; }
  bool WasHintShown(int hint) override {
    for (int h : hintsShown)
      if (h == hint) return true;
    return false;
  }
  bool IsTournamentMode() override { return tournament; }
  int GetGameMode() override { return gameMode; }
  bool HasVersusRival() override { return versusRival; }
  void RivalSpaceTurned(int c, int r, int, int, bool) override { rivalTurned.emplace_back(c, r); }
  void RivalFreeGold() override { ++rivalFreeGold; }
  void AnimateRivalReactions() override { ++reactions; }
  bool ShowScore(int score) override {
    // A score refused for want of a display is not recorded, so the list holds just the scores
    // that were shown.
    if (!scoreDisplay) return false;
    scores.push_back(score);
    return true;
  }
  void UpdateTournamentScore() override { ++tournamentUpdates; }
  int GetSilverNumber() override { return silver; }
  void SetSilverNumber(int n) override { silver = n; }
  bool ShowSilverNumber(int) override { return silverDisplay; }
  int GetCellsAdded() override { return cellsAdded; }
  void SetCellsAdded(int n) override { cellsAdded = n; }
  void AddTurnedCell(int c, int r) override { turned.emplace_back(c, r); }
  void GrantRoundFreeGold() override { ++grants; }
  void SetRestartAllowed(bool on) override { restartAllowed = on; }
  void FadeOutMusic(int ms) override { musicFades.push_back(ms); }
  void SetCurrentMusic(int n) override { music = n; }
  int GetAwardsWaiting() override { return awardsWaiting; }
  int RunAwardSequence(int kind) override {
    awardKinds.push_back(kind);
    // Running the sequence uses up the waiting awards, so a board that asks again finds none. The
    // answer is the number of animations the test wants the board to wait for.
    awardsWaiting = 0;
    return awardAnimations;
  }
  void CheckOpponentMoveMatches() override { ++opponentChecks; }
  int MatchAllItemsOfKind(int kind) override {
    matchAllKinds.push_back(kind);
    return matchAllResult;
  }
  // Only noted: no state is entered, so what would follow in the real script does not happen here.
  void ChangeState(int state) override { states.push_back(state); }
  bool IsMenuButtonEnabled() override { return menuEnabled; }
  void SetMenuButtonEnabled(bool on) override { menuEnabled = on; }
  void SetMenuBlocked(bool on) override { menuBlocked = on; }
  bool IsInGameMenuUp() override { return inGameMenuUp; }
  void ShowRoomMenuDialog() override { ++roomMenus; }
  void DisposeDialogs() override { ++disposals; }
  void ResumeFromDim(bool) override { ++resumes; }
  void ShowBoardFaded() override { ++boardFaded; }
  void UpdateFreeGoldButton(bool) override { ++freeGoldButtons; }
  void ShowBigText(int n) override { bigTexts.push_back(n); }
};

// A strip of `frames` cels of 40 x 40 in memory, 32-bit with alpha (the
// test cast has no default pixel format: a strip without a format of its
// own would have no canvas, so no frames, and no cycle would ever run).
struct Strip {
  // Declared before the image, which points into it: members are destroyed in reverse order, so
  // the image goes first even without Reset.
  std::unique_ptr<ImageResource> sheet;
  std::unique_ptr<Image> image;
  Strip() = default;
  explicit Strip(int frames) { Make(frames); }
  // For an empty strip; a filled one needs Reset first, because assigning the new sheet frees the
  // old one while the old image still points at it.
  void Make(int frames) {
    sheet = std::make_unique<ImageResource>(frames, 1, 40, 40, Canvas::kPerPixelAlphaFormat, false);
    image = std::make_unique<Image>(sheet.get(), 0, 0, false, false);
  }
  // The image before its sheet.
  void Reset() {
    image.reset();
    sheet.reset();
  }
};

// Builds an animation description from text in the test. The caller owns it and must keep it alive
// while the host's anims table points at it.
inline std::unique_ptr<ConfigFile> Description(const std::string& text) {
  return std::make_unique<ConfigFile>(L"memory.cfg", text, nullptr, false, false);
}

// Cells at origin (200, 500): column c, row r at (200 + 40 c, 500 - 40 r).
class SpriteFixture : public membertest::MemberClockFixture {
 protected:
  void SetUp() override {
    MemberClockFixture::SetUp();
    // The strips are made after the base set-up and before the board, which takes their images
    // from the config when it is built.
    item.Make(11);
    match.Make(9);
    space.Make(4);
    ASSERT_EQ(item.image->GetNumFrames(), 11);
    rig.Start(1);
    host.cast = cast.get();
    // All kinds share the same strips, so a sprite's kind cannot be told from its image, only from
    // the item itself.
    for (int k = 0; k < JewelConfigFile::kItemKinds; ++k) {
      rig.config->itemImages[k] = item.image.get();
      rig.config->itemImagesM[k] = match.image.get();
      rig.config->itemImagesFall[k] = match.image.get();
    }
    rig.config->markerMoveImage = rig.config->markerSelectImage = space.image.get();
    marker = new JewelMarker(cast.get(), space.image.get());
    // The host and the board must know the same marker, or SetMarkerSpace would leave the board's
    // one where it was.
    host.marker = marker;
    // The origin has to match the positions Build works out, as clicks and drops are measured
    // against them.
    board = std::make_unique<JewelGame>(&host, rig.logic.get(), rig.config.get(), marker, FrPoint(200, 500));
    board->SetStopped(false);
    board->SetMovesAllowed(true);
  }
  void TearDown() override {
    board.reset();  // the board takes its sprites out of the cast, then the cast goes
    cast.reset();
    // The config keeps plain pointers into the strips, so the tables are emptied before the strips
    // are freed. The M1 table is cleared as well, though SetUp does not fill it, in case a test
    // did.
    for (auto* table : {&rig.config->itemImages, &rig.config->itemImagesM, &rig.config->itemImagesM1,
                        &rig.config->itemImagesFall})
      table->fill(nullptr);
    rig.config->markerMoveImage = rig.config->markerSelectImage = nullptr;
    item.Reset();  // their pixels go while SDL is still up
    match.Reset();
    space.Reset();
    MemberClockFixture::TearDown();
  }
  // The board's sprites over the model's board (replacing the cells the
  // board built over the round's full board).
  void Build(const Board& items, const Board& spaces = {}) {
    // The model comes first: the loop below reads each cell from it to decide what sprites to
    // make.
    rig.Board(items, spaces);
    for (int c = 0; c < JewelGame::kColumns; ++c)
      for (int r = 0; r < JewelGame::kRows; ++r) {
        if (JewelSpace* old = board->GetSpace(c, r)) {
          // The slot is emptied before the old cell goes, so the board never holds a pointer to a
          // cell on its way out.
          board->SetSpace(c, r, nullptr);
          if (old->GetCast())
            old->SetCast(nullptr);
          else
            delete old;
        }
        // A place without a cell still gets a sprite, only outside the cast and not present, so
        // that after Build no slot is null.
        const bool present = rig.logic->GetItem(c, r) != JewelGameLogic::kNoCell;
        auto* s = new JewelSpace(rig.config.get(), present ? cast.get() : nullptr, &host, board.get(), c, r,
                                 space.image.get(), space.image.get(), space.image.get());
        // Rows count upwards while screen y counts downwards: column 2, row 1 lands at (280, 460).
        s->Move(200 + 40 * c, 500 - 40 * r, true);
        s->SetPresent(present);
        if (present) s->Show();
        board->SetSpace(c, r, s);  // the board deletes the absent ones itself
        const int kind = rig.logic->GetItem(c, r);
        if (kind > 0) {
          auto* i = new JewelItem(cast.get(), &host, board.get(), item.image.get(), match.image.get(), kind, 3);
          i->Move(s->GetX(), s->GetY(), true);
          i->SetSpace(s);
          s->SetItem(i);
          i->Show();
          board->SetItemSprite(c, r, i);
        }
      }
    // Sounds made while building do not count for the test. The other records are left as they
    // are.
    host.sounds.clear();
  }
  // Members of the cast with the name.
  int Named(const std::wstring& name) {
    int n = 0;
    for (CastMember* m : cast->GetCastMembers()) n += m->GetName() == name;
    return n;
  }
  JewelSpace* S(int c, int r) { return board->GetSpace(c, r); }
  // Good for any cell on the grid once Build has run; the cell itself is not checked for null.
  JewelItem* I(int c, int r) { return S(c, r)->GetItem(); }
  // Clicks 20 ms apart (closer ones are swallowed by the pad's repeat guard).
  void Click(int c, int r) {
    // Moves only the host's clock, so no frame runs between two clicks. The click lands 5 pixels
    // in from the cell's position on both axes.
    host.clock += 20;
    S(c, r)->OnMouseDown(S(c, r)->GetX() + 5, S(c, r)->GetY() + 5, 1);
  }
  void Run(unsigned ms) {
    // Two clocks have to move together: the cast's frames run in steps of 10 ms, and the host's
    // clock jumps once at the end. During the frames a sprite that asks the host still gets the
    // old time; with the clock at 1000, Run(50) leaves it at 1050.
    FramesUntil(now_ + ms, 10);
    host.clock += ms;
  }

  BoardRig rig;
  RecordingBoardHost host;
  Strip item, match, space;  // 11, 9 and 4 cels, made in SetUp
  JewelMarker* marker = nullptr;
  // Declared last so that it would be destroyed first, before the host, the rig and the strips it
  // points at; TearDown already does this by hand.
  std::unique_ptr<JewelGame> board;
};

}  // namespace jeweltest
