// The program KX3LocalService as the stand-alone game's start starts it:
// its command line, the port file written once it listens, its folder and
// store kept to their owner, answering until SIGTERM or SIGINT and then
// ending with 0, its data kept for the next start on the same port, and
// the refusals of a wrong command line or an unusable folder or port.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Runs the service program as a child process and judges it by what a caller can observe: the port
// file, the replies on its socket, the permissions of its files and its exit status. A test
// empties its own folder with Folder, starts the program with Spawn and finally collects the child
// with WaitExit, which also kills one that overstays. For a successful start, AwaitPortFile comes
// in between, because the port that Ask needs is known only from that file. The helpers and tests
// are compiled only when KX_SERVICE_PROGRAM is defined.
extern char** environ;

namespace {

namespace fs = std::filesystem;

#ifdef KX_SERVICE_PROGRAM

// The started program's process id, or -1.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = KX_SERVICE_PROGRAM;
  argv.push_back(program.data());
  // The argument array holds bare pointers into these strings, so the copy is complete before the
  // first pointer is taken and lives until posix_spawn has returned.
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  // The null pointer ends the list; without it the spawn would read past the array.
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's error output is discarded, so expected refusals do not clutter the test log.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawn returns an error number instead of setting errno, and pid is unspecified after a
  // failure, hence the explicit -1.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status, or -1 when the program has not ended within `ms`.
int WaitExit(pid_t pid, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    // WNOHANG returns 0 while the child still runs. Death by a signal is reported as 128 plus its
    // number, so a program that SIGTERM (15) simply kills gives 143 and not the 0 of an orderly
    // end.
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A child that overstays is killed and then reaped, so it neither keeps its port nor remains as
  // a zombie.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits for the port file; its text ("" when it never came).
std::string AwaitPortFile(const fs::path& path, int ms = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    // The file is read once, as soon as its name exists, so it must appear with its text complete;
    // a number without its line end would fail the caller's pattern.
    if (fs::exists(path)) return ReadFile(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::string();
}

// Sends one request and collects the answer until the service closes the connection, which is what
// ends the loop. A failed connect gives an empty string.
std::string Ask(int port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char chunk[2048];
    ssize_t n;
    while ((n = ::recv(fd, chunk, sizeof chunk, 0)) > 0) answer.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return answer;
}

fs::path Folder() {
  const fs::path root = fs::path(KX_TEST_BINARY_DIR) / "program" /
                        ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Leftovers of an earlier run must go first: an old port file would satisfy AwaitPortFile before
  // the new process listens.
  fs::remove_all(root);
  fs::create_directories(root);
  return root;
}

TEST(ServiceProgramTest, ListensWritesItsPortKeepsItsFilesToItselfAndEndsOnASignal) {
  const fs::path root = Folder();
  // Neither level exists yet, so the program has to create both.
  const fs::path data = root / "nested" / "data";
  const fs::path portFile = root / "port";
  int port = 0;
  // The first round lets the program choose a port and ends with SIGTERM; the second asks for that
  // same port over the same data and ends with SIGINT.
  for (int signal : {SIGTERM, SIGINT}) {
    std::vector<std::string> args = {"--data-dir", data.string(), "--port-file", portFile.string()};
    if (port) args.insert(args.end(), {"--port", std::to_string(port)});  // the same port again
    // Without this the second round could read the first round's file and connect too early.
    fs::remove(portFile);
    const pid_t pid = Spawn(args);
    ASSERT_GT(pid, 0);
    const std::string text = AwaitPortFile(portFile);
    ASSERT_TRUE(std::regex_match(text, std::regex("[1-9][0-9]*\n"))) << "[" << text << "]";
    if (port) {
      EXPECT_EQ(std::stoi(text), port);
    }
    port = std::stoi(text);
    // The mask leaves just the nine access bits: 0700 for the folder and 0600 for the store.
    EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(data / "service.sqlite").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& entry : fs::directory_iterator(root))
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // The second round leaves the sender empty, which must be accepted as well.
    const std::string friendRequest = signal == SIGTERM ? "from=a%40b.org&to=c%40d.org&" : "from=&to=e%40f.org&";
    const std::string sent = Ask(port, "GET /dgu?" + friendRequest + "game=KX3&dist=Tovo HTTP/1.1\r\n\r\n");
    EXPECT_NE(sent.find("DGU*ok"), std::string::npos) << sent;
    const std::string news = Ask(port, "GET /dgu?ver=1.0&game=KX3&dist=Tovo HTTP/1.1\r\n\r\n");
    EXPECT_NE(news.find("DGU*news*"), std::string::npos) << news;

    kill(pid, signal);
    EXPECT_EQ(WaitExit(pid, 8000), 0) << signal;
  }
}

// Each refused start must end by itself with the expected status; one that kept running would come
// back from WaitExit as -1.
TEST(ServiceProgramTest, RefusesAWrongCommandLineAnUnusableFolderAndATakenPort) {
  const fs::path root = Folder();
  const std::string data = (root / "data").string();
  const std::string portFile = (root / "port").string();
  std::ofstream(root / "file") << "x";
  // A store that is no database: refused, and left as it was.
  fs::create_directories(root / "damaged");
  const std::string garbage(4096, 'g');
  std::ofstream(root / "damaged" / "service.sqlite") << garbage;
  // A port already taken by a listener of the test.
  const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so the system picks a free one, and getsockname reads back which.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(taken, 1), 0);
  socklen_t length = sizeof a;
  ::getsockname(taken, reinterpret_cast<sockaddr*>(&a), &length);
  const std::string takenPort = std::to_string(ntohs(a.sin_port));

  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  };
  // Status 2 means the command line itself is wrong, for example port 70000, above the highest
  // port 65535. Status 1 means a well-formed line met a folder, store or port that cannot be used.
  const Case cases[] = {
      {"nothing", {}, 2},
      {"no data folder", {"--port-file", portFile}, 2},
      {"no port file", {"--data-dir", data}, 2},
      {"a value missing", {"--data-dir", data, "--port-file"}, 2},
      {"unknown option", {"--data-dir", data, "--port-file", portFile, "--verbose", "1"}, 2},
      {"port too big", {"--data-dir", data, "--port-file", portFile, "--port", "70000"}, 2},
      {"port no number", {"--data-dir", data, "--port-file", portFile, "--port", "80x"}, 2},
      {"folder is a file", {"--data-dir", (root / "file").string(), "--port-file", portFile}, 1},
      {"port taken", {"--data-dir", data, "--port-file", portFile, "--port", takenPort}, 1},
      {"store no database", {"--data-dir", (root / "damaged").string(), "--port-file", portFile}, 1},
      {"port file in no folder", {"--data-dir", data, "--port-file", (root / "none" / "port").string()}, 1},
  };
  for (const Case& c : cases) {
    const pid_t pid = Spawn(c.args);
    ASSERT_GT(pid, 0) << c.name;
    EXPECT_EQ(WaitExit(pid, 5000), c.status) << c.name;
    // A port file tells the caller that the service listens, so a refused start must leave none.
    // Checking inside the loop names the case that wrote it.
    EXPECT_FALSE(fs::exists(portFile)) << c.name;
  }
  ::close(taken);
  EXPECT_EQ(ReadFile(root / "damaged" / "service.sqlite"), garbage);
}

#endif  // KX_SERVICE_PROGRAM

}  // namespace
