/*
 * Turns a finished tournament game into the results dialog. FormatTournamentResults first stores
 * the ratings and counts through the script, then gathers the numbers into Facts and lets
 * Summarise choose the texts, the top score holder and the badge. The rest of the method writes
 * these into the dialog's items, measuring texts with their fonts to centre the rows that have
 * several parts. The game must already hold its result and new rating, since they are read here
 * and not worked out.
 */
#include "match3/meta/KXResultsDialog.h"

#include "framework/core/ConfigFile.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Font.h"
#include "match3/levels/JewelConfigFile.h"
#include "match3/rules/JewelGameLogic.h"
#include "match3/meta/JewelGameTournament.h"
#include "match3/meta/TournamentRoomHost.h"

namespace {

std::wstring Str(const wchar_t* key) { return ConfigFile::GetString(key); }
std::wstring Num(int n) { return std::to_wstring(n); }

}  // namespace

// Makes its choices from the facts alone and touches no dialog item, so the texts and the badge
// are settled before any layout starts.
KXResultsDialog::Summary KXResultsDialog::Summarise(const Facts& f) {
  Summary s;
  // The result is compared exactly with 1.0 and 0.5; any other value is shown as a loss.
  s.win = f.result == 1.0f;
  s.tie = f.result == 0.5f;
  s.title = Str(L"ResultsTournamentResults") + Str(L"ResultsDash");
  s.outcome = Str(s.win ? L"ResultsYouWin" : s.tie ? L"ResultsYouTied" : L"ResultsYouLose");
  // Only the last two digits of the seed appear, without a leading zero: seed 4207 is shown as 7.
  s.board = Str(L"ResultsTournamentNumber") + Num(f.level) + Str(L"ResultsDash") + Num(f.round) +
            Str(L"ResultsDash") + Num(f.seed % 100);
  s.ratingLabel = Str(f.newRating == f.oldRating ? L"ResultsRating" : L"ResultsNewRating");
  s.ratingValue = Num(f.newRating);
  // The difference is taken the way round that makes it positive, and the text in front carries
  // the direction. From 1500 to 1536 gives the "up" text with 36, from 1500 to 1464 the "down"
  // text with 36.
  if (f.newRating > f.oldRating)
    s.ratingChange = Str(L"ResultsRatingUp") + Num(f.newRating - f.oldRating) + Str(L"ResultsRatingEndParen");
  else if (f.newRating < f.oldRating)
    s.ratingChange = Str(L"ResultsRatingDown") + Num(f.oldRating - f.newRating) + Str(L"ResultsRatingEndParen");
  else
    s.ratingChange = Str(L"ResultsRatingChange");
  s.record = Str(L"ResultsWins") + Num(f.wins) + Str(L"ResultsComma") + Str(L"ResultsLosses") + Num(f.losses);
  if (f.ties > 0) s.record += Str(L"ResultsComma") + Str(L"ResultsTies") + Num(f.ties);
  // Measured after the ties are added, because they can be what makes the line too long for the
  // normal font.
  s.smallRecord = s.record.size() > kLongRecord;
  // An empty name means there is no score of today, so the reference score and the general holder
  // are used instead.
  if (f.todaysName.empty()) {
    s.topLabel = Str(L"ResultsTopScore");
    s.topScore = f.referenceScore;
    s.holderName = f.topName;
    s.holderLocation = f.topLocation;
  } else {
    s.topLabel = Str(L"ResultsTodaysTopScore");
    s.topScore = f.todaysTopScore;
    s.holderName = f.todaysName;
    s.holderLocation = f.todaysLocation;
  }
  // An opponent strictly above the top score takes over the line; an equal score leaves the
  // earlier holder. With a top score of 9000, an opponent at 9500 and a player at 9200, the line
  // shows the opponent's 9500 and the player gets no top score badge.
  if (f.opponentScore > s.topScore) {
    s.topScore = f.opponentScore;
    s.holderName = f.opponentName;
    s.holderLocation = f.opponentLocation;
  }
  s.beatAverage = f.score >= f.referenceScore;
  // One badge at most, tested from the highest down. The player is compared with the top score
  // after the opponent may have raised it, and reaching it is enough. A previous best of 0 rules
  // out the personal best badge.
  if (f.score >= s.topScore)
    s.badge = Badge::kTopScore;
  else if (f.previousBest != 0 && f.score == f.storedBest)
    s.badge = Badge::kPersonalBest;
  else if (s.beatAverage)
    s.badge = Badge::kBeatAverage;
  return s;
}

KXResultsDialog::KXResultsDialog(TournamentRoomHost* script, JewelConfigFile* levels, ConfigFile* description, Cast* cast,
                                 int id, DialogAttributes*, DialogListener* listener)
    : CastMemberDialogResizable(description, cast, id, nullptr, listener),
      _description(description),
      _levels(levels),
      _script(script) {
  AllowDragging(false);
  SetName(L"KXResultsDialog");
  // The overlay is set only when the level file object has the image.
  if (_levels && _levels->overlayImage) SetOverlayImage(_levels->overlayImage, _levels->overlayPos.x, _levels->overlayPos.y);
}

KXResultsDialog::~KXResultsDialog() = default;

// Returns null when the dialog has no such item, so callers test the result before moving or
// styling it. An empty text is replaced by one space.
DialogItem* KXResultsDialog::SetItem(int id, const std::wstring& text) {
  DialogItem* item = GetItemByID(id);
  if (item) item->SetText(text.empty() ? L" " : text);
  return item;
}

// The fallback name serves both as the default for a missing entry and as the font when there is
// no description.
Font* KXResultsDialog::FontOf(const std::wstring& section, const std::wstring& label, const wchar_t* fallback) {
  const std::wstring name = _description ? _description->Value(section, label, fallback).Text() : fallback;
  return ConfigFile::GetRegisteredFont(name);
}

FrPoint KXResultsDialog::PosOf(const std::wstring& label) {
  return _description ? _description->ValueAsPoint(L"pos", label, FrPoint(0, 0)) : FrPoint(0, 0);
}

// A null font measures 0, so a row is still laid out, with that part taking no room.
int KXResultsDialog::Width(Font* font, const std::wstring& text) { return font ? font->TextDim(text).w : 0; }

// The previous best has to be fetched by the caller beforehand, because this method stores the new
// score before it reads the best back. Calling it again for the same game would raise the beaten
// average count again.
void KXResultsDialog::FormatTournamentResults(JewelGameTournament& game, int previousBest) {
  JewelGameLogic* logic = _script ? _script->GetLogic() : nullptr;
  const TournamentPlayerRecord& player = game.GetPlayerRecord();
  const TournamentPlayerRecord& opponent = game.GetOpponentRecord();
  // Without game logic the round, the score and the level number are all taken as 0.
  const int round = logic ? logic->GetRoundNumber() : 0;
  const int score = logic ? logic->GetScore() : 0;

  // The results go to the player file first: the stored best is read back.
  if (_script) {
    _script->SetTournamentRating(game.GetNewRating(), true);
    _script->SetHighestRating(game.GetNewRating(), true);
    _script->SetTournamentQuestCompleted(round, score);
    _script->SetTournamentWins(player.wins, true);
    _script->SetTournamentLosses(player.losses, true);
    _script->SetTournamentTies(player.ties, true);
  }
  Facts f;
  f.result = game.GetResult();
  f.level = logic ? logic->GetLevelNumber() : 0;
  f.round = round;
  f.seed = _script ? _script->GetTournamentSeed() : 0;
  // The player record still has the rating from before the game, which is what makes the change
  // visible beside the new one.
  f.oldRating = player.rating;
  f.newRating = game.GetNewRating();
  f.wins = player.wins;
  f.losses = player.losses;
  f.ties = player.ties;
  f.score = score;
  f.opponentScore = game.GetOpponentScore();
  f.referenceScore = game.GetReferenceScore();
  f.topName = game.GetTopScoreName();
  f.topLocation = game.GetTopScoreLocation();
  f.todaysTopScore = game.GetTodaysTopScore();
  f.todaysName = game.GetTodaysTopScoreName();
  f.todaysLocation = game.GetTodaysTopScoreLocation();
  f.opponentName = opponent.name;
  f.opponentLocation = opponent.location;
  f.previousBest = previousBest;
  // Read after SetTournamentQuestCompleted, so it can already include this game; Summarise relies
  // on that when it compares the score with it. Without a script the score itself stands in.
  f.storedBest = _script ? _script->GetTournamentQuestValue(round) : score;
  _summary = Summarise(f);
  const Summary& s = _summary;
  const Color black(0, 0, 0);
  auto colour = [&](const wchar_t* section, const wchar_t* label) {
    return _description ? _description->ValueAsColor(section, label, black) : black;
  };

  // 1. The title row, centred.
  Font* titleFont = FontOf(L"RegisteredFont", L"lbl_tournament_results", L"FONT24");
  Font* outcomeFont = FontOf(L"RegisteredFont", L"lbl_youwin", L"FONT24");
  const int w1 = Width(titleFont, s.title), w2 = Width(outcomeFont, s.outcome);
  // Title and outcome are centred as one row. In a dialog 800 wide with texts of 200 and 100, the
  // title starts at 250 and the outcome at 450.
  const int x = GetW() / 2 - (w1 + w2) / 2;
  if (s.win && _levels && _levels->youWinImage)
    AddImage(_levels->youWinImage, _levels->youWinPos.x, _levels->youWinPos.y, 1, 0, true, 0, 1, 0);
  if (DialogItem* title = SetItem(kTitleItem, s.title)) title->Move(x, PosOf(L"lbl_tournament_results").y);
  if (DialogItem* outcome = GetItemByID(kOutcomeItem)) {
    // On a win the text item is hidden, and the picture added above takes its place if the level
    // file has one.
    if (s.win) {
      outcome->SetVisible(false);
    } else {
      SetItem(kOutcomeItem, s.outcome);
      outcome->Move(x + w1, PosOf(L"lbl_youwin").y);
      outcome->SetVisible(true);
    }
  }
  // 2, 3. The board and the two players.
  SetItem(kBoardItem, s.board);
  SetItem(3, player.name);
  SetItem(4, opponent.name);
  SetItem(5, Str(L"ResultsFrom") + player.location);
  SetItem(6, Str(L"ResultsFrom") + opponent.location);
  SetItem(7, Str(L"ResultsRated") + Num(player.rating));
  SetItem(8, Str(L"ResultsRated") + Num(opponent.rating));
  // 4. The scores: the winner's keeps the description's style.
  if (DialogItem* mine = SetItem(9, Num(score)); mine && !s.win)
    mine->SetTextProperties(Num(score), FontOf(L"RegisteredFont", L"lbl_player_score", L"FONT28"),
                            colour(L"col2", L"lbl_player_score"), 0);
  const bool loss = !s.win && !s.tie;
  if (DialogItem* theirs = SetItem(10, Num(f.opponentScore)); theirs && !loss)
    theirs->SetTextProperties(Num(f.opponentScore), FontOf(L"RegisteredFont", L"lbl_opp_score", L"FONT28"),
                              colour(L"col2", L"lbl_opp_score"), 0);
  // 5. The winner's marker.
  if (DialogItem* marker = GetItemByID(kWinnerMarkerItem)) {
    if (s.tie) {
      marker->SetVisible(false);
    } else {
      // The marker goes to the player's position on a win and to the opponent's on a loss; without
      // a level file it sits at 0, 0.
      const FrPoint at = !_levels ? FrPoint(0, 0)
                         : s.win  ? _levels->coinIndicatorPlayerPos
                                  : _levels->coinIndicatorOpponentPos;
      marker->Move(at.x, at.y);
      marker->SetVisible(true);
    }
  }
  // 7. The rating row, centred on the player's side.
  Font* f11 = FontOf(L"RegisteredFont", L"lbl_player_new_rating", L"FONT14");
  Font* f12 = FontOf(L"RegisteredFont", L"lbl_player_new_rating_value", L"FONT20");
  Font* f13 = FontOf(L"RegisteredFont", L"lbl_player_rating_change", L"FONT14");
  // The widths must come from the same fonts the items are drawn with, or the three parts would
  // overlap or drift apart.
  const int w11 = Width(f11, s.ratingLabel), w12 = Width(f12, s.ratingValue), w13 = Width(f13, s.ratingChange);
  const double middle = _levels ? static_cast<double>(_levels->Value(L"tournamentresults", L"playerdisplaymiddlex", 10.0)) : 10.0;
  // The row is centred on the configured middle, 10 if nothing is set. With a middle of 200 and
  // widths of 60, 40 and 50 it starts at 125: the label lands at 129, the value at 185 and the
  // change at 225.
  const int x0 = static_cast<int>(middle) - (w11 + w12 + w13) / 2;
  if (DialogItem* i = SetItem(11, s.ratingLabel)) i->Move(x0 + 4, PosOf(L"lbl_player_new_rating").y);
  if (DialogItem* i = SetItem(12, s.ratingValue)) i->Move(x0 + w11, PosOf(L"lbl_player_new_rating_value").y);
  if (DialogItem* i = SetItem(13, s.ratingChange)) i->Move(x0 + w11 + w12, PosOf(L"lbl_player_rating_change").y);
  // 9. The win record.
  if (DialogItem* record = SetItem(14, s.record); record && s.smallRecord)
    record->SetTextProperties(s.record, FontOf(L"RegisteredFont2", L"lbl_player_wins_losses", L"FONT12"),
                              colour(L"col", L"lbl_player_wins_losses"), 0);
  // 10, 11. The top score and its holder, centred.
  SetItem(15, s.topLabel + Num(s.topScore));
  const std::wstring holder[4] = {Str(L"ResultsTopScoreBy"), s.holderName, Str(L"ResultsTopScoreFrom"),
                                  s.holderLocation};
  // The labels and fonts run parallel to the holder texts, and index i belongs to item 16 + i, so
  // the order of all three must match.
  const wchar_t* labels[4] = {L"lbl_top_score_by", L"lbl_top_score_by_value", L"lbl_top_score_from",
                              L"lbl_top_score_from_value"};
  const wchar_t* fonts[4] = {L"FONT14", L"FONT20", L"FONT14", L"FONT20"};
  int widths[4], total = 0;
  for (int i = 0; i < 4; ++i) total += widths[i] = Width(FontOf(L"RegisteredFont", labels[i], fonts[i]), holder[i]);
  // With widths of 30, 80, 40 and 70 in a dialog 800 wide, the row starts at 290 and its parts sit
  // at 290, 320, 400 and 440.
  int hx = GetW() / 2 - total / 2;
  for (int i = 0; i < 4; ++i) {
    if (DialogItem* item = SetItem(16 + i, holder[i])) item->Move(hx, PosOf(labels[i]).y);
    // Advances even when an item is missing, so the later parts keep their places.
    hx += widths[i];
  }
  // 12. The reference score and the stored best.
  SetItem(20, Num(f.referenceScore));
  SetItem(23, Num(f.storedBest));
  // 13. The board's average beaten.
  if (s.beatAverage && _script) _script->SetBeatAverage(_script->GetBeatAverage(false) + 1, true);
  // 14. The badge.
  if (_levels) {
    Image* image = nullptr;
    FrPoint at;
    if (s.badge == Badge::kTopScore) {
      image = _levels->bestScoreImage;
      at = _levels->bestScorePos;
    } else if (s.badge == Badge::kPersonalBest) {
      image = _levels->personalBestScoreImage;
      at = _levels->personalBestScorePos;
    } else if (s.badge == Badge::kBeatAverage) {
      image = _levels->beatAverageImage;
      at = _levels->beatAveragePos;
    }
    // Nothing is drawn when no badge was chosen or the level file lacks its picture.
    if (image) AddImage(image, at.x, at.y, 1, 0, true, 0, 1, 0);
  }
}
