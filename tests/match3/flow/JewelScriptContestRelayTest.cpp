// The contest entry through the e-mail relay, against a local server on
// 127.0.0.1 with time-outs of tens of milliseconds: which answers count as
// accepted, the buttons of each attempt, a request that went while the
// attempt waited, an address that tries to add to the request, and the
// acknowledged entry that ends the contest for good.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/ConfigFile.h"
#include "framework/core/Framework.h"
#include "framework/core/WebUpdater.h"
#include "framework/dialogs/DialogItem.h"
#include "match3/meta/CKX3ContestConfirmationDialog.h"
#include "match3/meta/CKX3ContestEnterInformationDialog.h"
#include "tests/framework/support/LocalServer.h"
#include "tests/match3/flow/JewelScriptContestSupport.h"

namespace {

using contesttest::ClockValue;
using contesttest::kMarch31Last;
using webtest::LocalServer;

// Steps the confirmation dialog by hand through its sending states while a real request crosses
// the loopback interface to a server whose reply the test picks. The relay settings must point at
// that server before an attempt starts. An attempt then runs the attempt state, blocks until the
// request has stopped and runs the collect state, so that text and buttons can be read straight
// afterwards. Tests about the time in between hold the server's answer and step through the same
// states themselves. The last test reaches the dialog through the script's own clicks.
constexpr int kShortTimeoutMs = 40;

// The settings are set on the class, not on one updater, so a test that starts a second server has
// to call this again with the new port before the next attempt.
void UseRelay(int port) {
  WebUpdater::Settings s;
  s.updateHost = "127.0.0.1";
  s.port = port;
  s.resolveTimeoutMs = kShortTimeoutMs;
  s.connectTimeoutMs = kShortTimeoutMs;
  // Against a server that accepts the connection and says nothing, this time-out is what ends the
  // request.
  s.readTimeoutMs = kShortTimeoutMs;
  WebUpdater::SetSettings(s);
}

// A port on which nothing listens.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind picks a free one; getsockname then reads back which one it
  // was.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

class JewelScriptContestRelay : public contesttest::ContestFixture {
 protected:
  // The clock and the file come before MakeContest because the script decides about the contest
  // while it is being made. The clock stands on the last second of the March window.
  void Running() {
    ClockValue() = kMarch31Last;
    WriteContest();
    MakeContest();
    ASSERT_NE(Contest(), nullptr);
  }
  // The dialog gets no cast, so the returned pointer is its owner. The settings are only lent and
  // stay with the contest.
  std::unique_ptr<CKX3ContestConfirmationDialog> NewDialog(const std::wstring& sender) {
    auto dialog = std::make_unique<CKX3ContestConfirmationDialog>(Contest()->settings.get(), nullptr, nullptr);
    dialog->SetSender(sender);
    dialog->SetRecipient(Contest()->recipient);
    return dialog;
  }
  // One attempt from state 1000 until its answer is collected.
  void Attempt(CKX3ContestConfirmationDialog& dialog) {
    dialog.DoState(CKX3ContestConfirmationDialog::kAttemptState);
    WaitForRequest();
    dialog.DoState(CKX3ContestConfirmationDialog::kCollectState);
  }
  // Has no limit of its own and relies on the answer or the short time-outs to end the request. An
  // updater that has already gone ends the wait too.
  void WaitForRequest() {
    while (host->GetWebUpdater() && host->GetWebUpdater()->IsRunning()) SDL_Delay(1);
  }
  // The visible buttons, as "1", "23" and so on.
  static std::string Shown(CKX3ContestConfirmationDialog& dialog) {
    std::string shown;
    // A button that is missing, hidden or inactive is left out, so "23" means that 2 and 3 can
    // both be used and 1 cannot.
    for (int id : {1, 2, 3}) {
      DialogItem* item = dialog.GetItemByID(id);
      if (item && item->GetVisible() && !item->GetInactive()) shown += std::to_string(id);
    }
    return shown;
  }
  static std::wstring Message(CKX3ContestConfirmationDialog& dialog) {
    // The substitute text keeps a missing label apart from one that is merely empty.
    return dialog.GetMessageItem() ? dialog.GetMessageItem()->GetText() : L"(none)";
  }
};

// Accepted and refused replies both carry status 200, so the mark in the body makes the
// difference. A fresh dialog and server for each case keep the attempts apart.
TEST_F(JewelScriptContestRelay, OnlyAnOkReplyIsAnAcceptedEntry) {
  Running();
  struct Case {
    const char* name;
    std::string reply;
    bool silent;
    bool accepted;
  } cases[] = {
      {"Ok", "HTTP/1.0 200 OK\r\n\r\nDGU*ok", false, true},
      {"Refused", "HTTP/1.0 200 OK\r\n\r\nDGU*err no such desk", false, false},
      {"NeitherMarkAProxyPage", "HTTP/1.0 502 Bad Gateway\r\n\r\n<html>proxy error</html>", false, false},
      {"EmptyAnswer", "", false, false},
      {"SilentServer", "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalServer server(c.reply, c.silent);
    UseRelay(server.port());
    auto dialog = NewDialog(L"a@b.c");
    Attempt(*dialog);
    EXPECT_EQ(Message(*dialog), c.accepted ? L"Sent" : L"It failed");
    EXPECT_EQ(Shown(*dialog), c.accepted ? "1" : "23");
    EXPECT_EQ(host->GetWebUpdater(), nullptr) << "the request is read and deleted";
    DialogItem* wait = dialog->GetItemByID(CKX3ContestConfirmationDialog::kWaitItemId);
    ASSERT_NE(wait, nullptr);
    EXPECT_FALSE(wait->GetVisible()) << "the wait text goes with the answer";
  }
}

// No connection forms here, yet the player sees the same text and choices as after a refusal.
TEST_F(JewelScriptContestRelay, ARefusedConnectionFailsTheAttempt) {
  Running();
  UseRelay(ClosedPort());
  auto dialog = NewDialog(L"a@b.c");
  Attempt(*dialog);
  EXPECT_EQ(Message(*dialog), L"It failed");
  EXPECT_EQ(Shown(*dialog), "23");
}

// Button 2 gives up, 3 tries again and 1 closes an accepted entry. One dialog goes from no button
// to "23" after the failure, "2" during the second attempt and "1" at the end.
TEST_F(JewelScriptContestRelay, TheButtonsOfEachAttempt) {
  Running();
  auto dialog = NewDialog(L"a@b.c");
  EXPECT_EQ(Shown(*dialog), "") << "none before sending";
  EXPECT_EQ(Message(*dialog), L"Sending");
  {
    LocalServer server("DGU*err", false, true);  // held: the answer waits
    UseRelay(server.port());
    dialog->StartSending();
    dialog->DoState(CKX3ContestConfirmationDialog::kAttemptState);
    EXPECT_EQ(Shown(*dialog), "") << "the first attempt runs with no button";
    // Once the request is out, the attempt state has moved the dialog on by itself.
    EXPECT_EQ(dialog->GetState(), CKX3ContestConfirmationDialog::kCollectState);
    server.Release();
    WaitForRequest();
    dialog->DoState(CKX3ContestConfirmationDialog::kCollectState);
    EXPECT_EQ(Shown(*dialog), "23");
  }
  {
    // The first server ended with its block, so the second attempt needs a new one and a new port.
    LocalServer server("DGU*ok", false, true);
    UseRelay(server.port());
    dialog->StartSending();
    EXPECT_EQ(Shown(*dialog), "2") << "try-again hides, give-up stays";
    dialog->DoState(CKX3ContestConfirmationDialog::kAttemptState);
    EXPECT_EQ(Shown(*dialog), "2") << "the second attempt may be given up";
    // Only attempts that really sent a request count: one in each block.
    EXPECT_EQ(dialog->GetAttempts(), 2);
    server.Release();
    WaitForRequest();
    dialog->DoState(CKX3ContestConfirmationDialog::kCollectState);
    EXPECT_EQ(Shown(*dialog), "1");
    EXPECT_EQ(Message(*dialog), L"Sent");
  }
}

// Covers both ways of waiting: the attempt state holds back while a foreign request runs, and the
// collect state holds back while the dialog's own request runs.
TEST_F(JewelScriptContestRelay, ARunningRequestIsWaitedForAndAnAnswerIsNotReadWhileItRuns) {
  Running();
  LocalServer other("DGU*ok", false, true);
  UseRelay(other.port());
  host->CreateNewWebUpdater(0, L"", L"");  // another part of the program asks
  auto dialog = NewDialog(L"a@b.c");
  dialog->DoState(CKX3ContestConfirmationDialog::kAttemptState);
  EXPECT_EQ(dialog->GetAttempts(), 0) << "it waits for the running request";
  EXPECT_EQ(dialog->GetState(), CKX3ContestConfirmationDialog::kAttemptState);
  other.Release();
  WaitForRequest();

  // The other request has finished but nobody released it here; only a running one keeps the
  // attempt from starting.
  LocalServer relay("DGU*ok", false, true);
  UseRelay(relay.port());
  dialog->DoState(CKX3ContestConfirmationDialog::kAttemptState);
  EXPECT_EQ(dialog->GetAttempts(), 1);
  dialog->DoState(CKX3ContestConfirmationDialog::kCollectState);
  EXPECT_TRUE(dialog->IsSending()) << "still running: asked again";
  EXPECT_EQ(Message(*dialog), L"Sending");
  relay.Release();
  WaitForRequest();
  dialog->DoState(CKX3ContestConfirmationDialog::kCollectState);
  EXPECT_EQ(Message(*dialog), L"Sent");
}

// The server did accept, but with the updater gone nobody can read that answer, so the dialog
// reports a failure and offers another try.
TEST_F(JewelScriptContestRelay, ARequestThatWentWhileWaitingIsAFailedAttempt) {
  Running();
  LocalServer server("DGU*ok");
  UseRelay(server.port());
  auto dialog = NewDialog(L"a@b.c");
  dialog->DoState(CKX3ContestConfirmationDialog::kAttemptState);
  WaitForRequest();
  host->ReleaseWebUpdater();  // someone else took it
  dialog->DoState(CKX3ContestConfirmationDialog::kCollectState);
  EXPECT_EQ(Message(*dialog), L"It failed");
  EXPECT_EQ(Shown(*dialog), "23");
  EXPECT_FALSE(dialog->IsSending());
}

// Unencoded, the ampersand would add a second recipient and the line break would start a header of
// its own.
TEST_F(JewelScriptContestRelay, ATypedAddressReachesTheRequestOnlyEncoded) {
  Running();
  LocalServer server("DGU*ok");
  UseRelay(server.port());
  auto dialog = NewDialog(L"a@b.c&to=x\r\nX-Evil: 1");
  Attempt(*dialog);
  const std::string request = server.request();
  const std::string line = request.substr(0, request.find("\r\n"));
  // The ampersand becomes %26, the equals sign %3D, the line break %0D%0A and the space %20, while
  // the at sign and the colon stay. The real recipient follows as a separate parameter.
  EXPECT_NE(line.find("?from=a@b.c%26to%3Dx%0D%0AX-Evil:%201&to=desk@example.com&"), std::string::npos) << line;
  EXPECT_EQ(line.find("to=x"), std::string::npos);
  EXPECT_EQ(request.find("\r\nX-Evil"), std::string::npos) << "no header of the player's";
}

// Button 1 of dialog 155 opens the address form, button 1 of 157 opens the confirmation, and
// button 1 of 158 marks the contest as entered.
TEST_F(JewelScriptContestRelay, AnAcknowledgedEntryEndsTheContestForGood) {
  Running();
  WriteHomeFile("cfg/contest.cfge", "scrambled");
  script->ShowEnterContestSprite();
  ASSERT_NE(Contest()->sprite, nullptr);
  LocalServer server("DGU*ok");
  UseRelay(server.port());
  script->ButtonClicked(JewelScript::kContestButtonId, 1);
  script->DialogButtonClicked(155, 1, 0);
  ASSERT_NE(Contest()->informationDialog, nullptr);
  Contest()->informationDialog->GetInputItem()->SetText(L"a@b.c");
  Contest()->informationDialog->SetRulesAccepted(true);
  script->DialogButtonClicked(157, 1, 0);
  // Borrowed from the contest, which drops the dialog on the click for 158, so the pointer is not
  // used after that.
  CKX3ContestConfirmationDialog* dialog = Contest()->confirmationDialog;
  ASSERT_NE(dialog, nullptr);
  Attempt(*dialog);
  ASSERT_EQ(Message(*dialog), L"Sent");
  script->DialogButtonClicked(158, 1, 0);
  EXPECT_TRUE(Contest()->entered);
  EXPECT_EQ(Contest()->sprite, nullptr);
  EXPECT_EQ(Contest()->confirmationDialog, nullptr);
  EXPECT_FALSE(HomeFileExists("cfg/contest.cfge"));
  script->ShowEnterContestSprite();
  EXPECT_EQ(Contest()->sprite, nullptr) << "not offered again in this run";
  // The game settings hold the mark: the next run has no contest.
  script.reset();
  host.reset();
  ConfigFile game(L"game.cfg");
  // The value must be exactly 1, the only one that a later start takes as an entry.
  EXPECT_EQ(static_cast<double>(game.Value(L"game", L"tsetnocderetne", 0.0)), 1.0);
  // The clock has not moved since the contest ran, so the dates cannot be what keeps it away now.
  MakeContest();
  EXPECT_EQ(Contest(), nullptr);
}

}  // namespace
