// The contest's dialogs laid out from the built sample folder's
// "cfg/contest.cfg": each finds the items and buttons that the contest
// addresses, and the sample ships with the contest on for years, its
// entries going to the distributor's contest desk.  Skipped without
// the built sample content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/dialogs/DialogItem.h"
#include "framework/scene/Cast.h"
#include "framework/scene/CastMemberTextImage.h"
#include "framework/scene/Image.h"
#include "match3/meta/CKX3ContestConfirmationDialog.h"
#include "match3/meta/CKX3ContestEnterInformationDialog.h"
#include "match3/meta/CKX3ContestQuestionDialog.h"
#include "match3/meta/CKX3ContestRulesDialog.h"
#include "tests/framework/support/Format32Support.h"
#include "tests/match3/SampleGameFolder.h"

namespace {

// Builds the contest's dialogs from the sample folder's real settings instead of the small ones
// that the other contest tests write. Set-up makes that folder the working directory, loads the
// global settings, registers a font and opens the contest description, in that order, because the
// settings are named by relative paths. One test checks the dates and the recipient; the other
// builds the four dialogs and looks up their items by id. Without the sample the tests are skipped
// before anything global has changed.
class ContestSample : public membertest::Format32Fixture {
 protected:
  void SetUp() override {
    Format32Fixture::SetUp();
    game_ = match3test::SampleGameFolder();
    // Skipping here leaves saved_ empty, which tells TearDown that the working directory was never
    // changed.
    if (!std::ifstream(game_ + "/cfg/contest.cfg")) GTEST_SKIP() << "no sample content built";
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(game_);
    ConfigFile::LoadGlobals();
    ConfigFile fonts(L"cfg/fonts.cfg", false, true);
    // Registered before a dialog is built, since a description may refer to a font by its
    // registered name.
    ConfigFile::RegisterFont(fonts.NewFont(L"FONT14", L"font", L"fontsize", L"fontstyle"), L"FONT14");
    description_ = std::make_unique<ConfigFile>(L"cfg/contest.cfg", false, false);
  }
  // Runs after a skip as well. The cast goes before the description from which its dialogs were
  // built, and the working directory is put back only if it was changed.
  void TearDown() override {
    cast.reset();
    description_.reset();
    ConfigFile::DestroyRegisteredFonts();
    ConfigFile::DeleteGlobalConfigs();
    if (!saved_.empty()) std::filesystem::current_path(saved_);
    Format32Fixture::TearDown();
  }
  ConfigFile& Description() { return *description_; }
  std::string game_;
  std::filesystem::path saved_;
  std::unique_ptr<ConfigFile> description_;
};

TEST_F(ContestSample, ShipsOnForYearsWithEntriesToTheDesk) {
  ConfigFile& file = Description();
  EXPECT_NE(static_cast<double>(file.Value(L"contest", L"enabled", 0.0)), 0.0);
  // A tm counts months from 0 and years from 1900, so March 2010 is stored as 2 and 110. timegm
  // reads the fields as UTC, which keeps the local time zone out of the comparison. A missing end
  // year becomes -1901, a date long past, and fails the check below.
  auto day = [&](const wchar_t* which) {
    const std::wstring prefix(which);
    std::tm t{};
    t.tm_mday = static_cast<int>(static_cast<double>(file.Value(L"contest", prefix + L"_day", -1.0)));
    t.tm_mon = static_cast<int>(static_cast<double>(file.Value(L"contest", prefix + L"_month", -1.0))) - 1;
    t.tm_year = static_cast<int>(static_cast<double>(file.Value(L"contest", prefix + L"_year", -1.0))) - 1900;
    return timegm(&t);
  };
  // The window holds today and the next ten years of runs.
  const std::time_t now = std::time(nullptr);
  // Ten years of 365 days and three leap days make 3653 days, or 315,619,200 seconds.
  constexpr std::time_t kTenYears = std::time_t{3653} * 24 * 3600;
  EXPECT_LE(day(L"start"), now);
  EXPECT_GE(day(L"end"), now + kTenYears);
  // An address in this file would be used in place of the distributor's, so it must be absent for
  // the entries to reach the desk.
  EXPECT_FALSE(file.ValueExists(L"contest", L"address"));
  ConfigFile distributor(L"cfg/distributor.cfg", false, true);
  EXPECT_NE(distributor.Value(L"contest", L"address", L"").Text().find(L'@'), std::wstring::npos);
}

TEST_F(ContestSample, EveryDialogFindsWhatTheContestAddresses) {
  auto* question = new CKX3ContestQuestionDialog(description_.get(), cast.get(), nullptr);
  for (int id : {1, 2}) EXPECT_NE(question->GetItemByID(id), nullptr) << "question " << id;
  question->Show(0, 0, -1, -1, false, 200);
  EXPECT_GT(question->GetW(), 0);

  auto* form = new CKX3ContestEnterInformationDialog(description_.get(), cast.get(), nullptr);
  for (int id : {1, 2, 3, CKX3ContestEnterInformationDialog::kCheckBoxId}) {
    EXPECT_NE(form->GetItemByID(id), nullptr) << "form " << id;
  }
  ASSERT_NE(form->GetInputItem(), nullptr);
  ASSERT_NE(form->GetLabelItem(), nullptr);
  // A plain, well-formed address has to pass the form's own check.
  form->GetInputItem()->SetText(L"player@example.com");
  EXPECT_TRUE(form->ValidateEmail());

  auto* rules = new CKX3ContestRulesDialog(description_.get(), cast.get(), nullptr);
  for (int id : {1, 2, CKX3ContestRulesDialog::kSliderId}) EXPECT_NE(rules->GetItemByID(id), nullptr) << "rules " << id;
  ASSERT_NE(rules->GetTextImage(), nullptr);
  ASSERT_NE(rules->GetTextImage()->GetImage(), nullptr);
  ASSERT_NE(rules->GetTextArea().GetImage(), nullptr);
  // Equal widths show that the area's picture is not cut into several frames side by side.
  EXPECT_EQ(rules->GetTextArea().GetW(), rules->GetTextArea().GetImage()->GetW()) << "one frame";
  // Only a text picture taller than the area gives the slider something to move.
  EXPECT_GT(rules->GetTextImage()->GetImage()->GetH(), rules->GetTextArea().GetH())
      << "the sample's rules scroll";
  EXPECT_NE(rules->GetBackgroundControl(), nullptr);

  auto* confirmation = new CKX3ContestConfirmationDialog(description_.get(), cast.get(), nullptr);
  for (int id : {1, 2, 3, CKX3ContestConfirmationDialog::kMessageId, CKX3ContestConfirmationDialog::kWaitItemId}) {
    EXPECT_NE(confirmation->GetItemByID(id), nullptr) << "confirmation " << id;
  }
  ASSERT_NE(confirmation->GetMessageItem(), nullptr);
  EXPECT_EQ(confirmation->GetMessageItem()->GetText(), L"Please wait while we send your entry...");
  // The buttons exist from the start but stay hidden, because there is no answer yet to act on.
  for (int id : {1, 2, 3}) EXPECT_FALSE(confirmation->GetItemByID(id)->GetVisible()) << id;
}

}  // namespace
