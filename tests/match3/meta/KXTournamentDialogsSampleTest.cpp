// The tournament's dialogs laid out from the built sample folder's
// "cfg/dtournament.cfg": the connection error message and the results
// board of a won game find every item they fill.  Skipped without the
// built sample content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/dialogs/CastMemberDialog.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Cast.h"
#include "match3/meta/JewelGameTournament.h"
#include "match3/meta/KXResultsDialog.h"
#include "match3/meta/KXTournamentDialog.h"
#include "tests/framework/support/Format32Support.h"
#include "tests/match3/SampleGameFolder.h"

namespace {

class TournamentDialogsSample : public membertest::Format32Fixture {
 protected:
  void SetUp() override {
    Format32Fixture::SetUp();
    game_ = match3test::SampleGameFolder();
    if (!std::ifstream(game_ + "/cfg/dtournament.cfg")) GTEST_SKIP() << "no sample content built";
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(game_);
    ConfigFile::LoadGlobals();
    description_ = std::make_unique<ConfigFile>(L"cfg/dtournament.cfg", false, true);
  }
  void TearDown() override {
    cast.reset();
    description_.reset();
    ConfigFile::DeleteGlobalConfigs();
    if (!saved_.empty()) std::filesystem::current_path(saved_);
    Format32Fixture::TearDown();
  }
  std::string game_;
  std::filesystem::path saved_;
  std::unique_ptr<ConfigFile> description_;
};

TEST_F(TournamentDialogsSample, TheConnectionErrorMessageShowsItsTexts) {
  auto* dialog = new KXTournamentDialog(description_.get(), cast.get(), 137, nullptr, nullptr);
  dialog->Init(description_.get(), L"dialogconnecterror");
  ASSERT_NE(dialog->GetItemByID(531), nullptr);
  ASSERT_NE(dialog->GetItemByID(532), nullptr);
  dialog->GetItemByID(531)->SetText(ConfigFile::GetString(L"ErrorNoConnectSocket"));
  dialog->GetItemByID(532)->SetText(ConfigFile::GetString(L"HelpNoConnection") + L" " +
                                    ConfigFile::GetString(L"HelpConnectErrorDialog"));
  dialog->Show(0, 0, -1, -1, true, 0);
  EXPECT_TRUE(dialog->IsVisible());
  EXPECT_GT(dialog->GetW(), 0);
  EXPECT_EQ(dialog->GetItemByID(531)->GetText(), ConfigFile::GetString(L"ErrorNoConnectSocket"));
  // Leave and Try again are the shipped message's buttons.
  EXPECT_NE(dialog->GetItemByID(143), nullptr);
  EXPECT_NE(dialog->GetItemByID(149), nullptr);
}

TEST_F(TournamentDialogsSample, TheResultsOfAWonGame) {
  JewelGameTournament game(nullptr, nullptr, nullptr, nullptr, FrPoint(0, 0));
  TournamentPlayerRecord& me = game.GetPlayerRecord();
  me.name = L"Ann";
  me.location = L"Leeds";
  me.rating = 1500;
  me.wins = 4;
  me.losses = 2;
  me.ties = 1;
  TournamentPlayerRecord& them = game.GetOpponentRecord();
  them.name = L"Bea";
  them.location = L"York";
  them.rating = 1610;
  game.AddOpponentScore(4200);
  game.SetResult(1.0f);
  game.SetNewRating(1530);
  game.SetReferenceScore(3900);
  game.SetTopScore(L"Cal", L"Hull");
  auto* dialog = new KXResultsDialog(nullptr, nullptr, description_.get(), cast.get(), 145, nullptr, nullptr);
  dialog->Init(description_.get(), L"dialog");
  dialog->FormatTournamentResults(game, 0);
  dialog->Show(0, 0, -1, -1, true, 0);
  ASSERT_NE(dialog->GetItemByID(14), nullptr);
  EXPECT_EQ(dialog->GetItemByID(14)->GetText(), dialog->GetSummary().record);
  EXPECT_FALSE(dialog->GetItemByID(1)->GetVisible());  // a win hides the outcome line
  // Every item the board fills is in the shipped layout.
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 148})
    EXPECT_NE(dialog->GetItemByID(id), nullptr) << id;
  EXPECT_EQ(dialog->GetItemByID(3)->GetText(), L"Ann");
  EXPECT_EQ(dialog->GetItemByID(12)->GetText(), L"1530");
  EXPECT_TRUE(dialog->GetItemByID(148)->GetVisible());  // the winner's marker
}

// A game not won: the outcome line beside the title reads the loss or the
// tie in the loser's red (the description's green was the win's, which a
// win never shows there); the board's average and the player's best each
// stand under a caption of their own, clear of the rating row.
TEST_F(TournamentDialogsSample, TheOutcomeOfAGameNotWonIsInRedAndTheBoardScoresHaveCaptions) {
  struct Case {
    float result;
    const wchar_t* outcome;
  };
  for (const Case c : {Case{0.0f, L"ResultsYouLose"}, Case{0.5f, L"ResultsYouTied"}}) {
    SCOPED_TRACE(c.result);
    JewelGameTournament game(nullptr, nullptr, nullptr, nullptr, FrPoint(0, 0));
    game.GetPlayerRecord().name = L"Ann";
    game.GetPlayerRecord().rating = 1500;
    game.GetOpponentRecord().name = L"Bea";
    game.AddOpponentScore(4200);
    game.SetResult(c.result);
    game.SetNewRating(c.result == 0.0f ? 1480 : 1500);
    game.SetReferenceScore(3900);
    auto* dialog = new KXResultsDialog(nullptr, nullptr, description_.get(), cast.get(), 145, nullptr, nullptr);
    dialog->Init(description_.get(), L"dialog");
    dialog->FormatTournamentResults(game, 0);
    dialog->Show(0, 0, -1, -1, true, 0);
    DialogItem* outcome = dialog->GetItemByID(KXResultsDialog::kOutcomeItem);
    ASSERT_NE(outcome, nullptr);
    EXPECT_TRUE(outcome->GetVisible());
    EXPECT_EQ(outcome->GetText(), ConfigFile::GetString(c.outcome));
    const Color& ink = outcome->GetTextColor();
    EXPECT_GT(ink.GetR(), 2 * ink.GetG()) << "red, not green: " << int(ink.GetR()) << "," << int(ink.GetG());
    struct Caption {
      int caption, value;
      const wchar_t* words;
    };
    for (const Caption k : {Caption{24, 20, L"Board average"}, Caption{25, 23, L"Your best here"}}) {
      DialogItem* caption = dialog->GetItemByID(k.caption);
      DialogItem* value = dialog->GetItemByID(k.value);
      ASSERT_NE(caption, nullptr) << k.caption;
      ASSERT_NE(value, nullptr) << k.value;
      EXPECT_EQ(caption->GetText(), k.words);
      EXPECT_LE(caption->GetY() + caption->GetFrameHeight(), value->GetY()) << "the caption stands above its number";
      EXPECT_LT(std::abs(caption->GetX() - value->GetX()), 20) << "over its number";
      // Clear of the rating row's words on the player's side.
      DialogItem* change = dialog->GetItemByID(13);
      ASSERT_NE(change, nullptr);
      const bool apart = change->GetX() + change->GetFrameWidth() <= caption->GetX() ||
                         change->GetY() + change->GetFrameHeight() <= caption->GetY();
      EXPECT_TRUE(apart) << "rating change at " << change->GetX() << "+" << change->GetFrameWidth();
    }
    cast->SafeDelete(dialog);
  }
}

}  // namespace
