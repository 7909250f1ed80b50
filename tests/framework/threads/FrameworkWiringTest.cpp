// The engine object's use of the loading-thread layer: it makes the image
// registry over "cfg/images.cfg" and frees it, and its web requests take
// their server and time-outs from the distributor settings, so neither a
// replaced request nor the shut-down waits on a silent server.
#include <chrono>

#include "framework/scene/Canvas.h"
#include "framework/core/ImageResources.h"
#include "framework/core/LoadingThread.h"
#include "framework/core/WebUpdater.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/framework/support/LocalServer.h"

namespace {

using FrameworkWiring = fwtest::FrameworkFixture;

TEST_F(FrameworkWiring, TheEngineObjectOwnsTheImageRegistry) {
  WriteFile("cfg/images.cfg", "[images]\nlogo=img/logo.png\n");
  {
    Framework fw;
    ASSERT_NE(fw.GetImageRegistry(), nullptr);
    EXPECT_EQ(ImageResources::_self, fw.GetImageRegistry());
    EXPECT_EQ(fw.GetImageRegistry()->GetAssetListFile().GetKeysInSection(L"images").size(), 1u);
    EXPECT_EQ(fw.GetImageRegistry()->GetSection(), L"images");
  }
  EXPECT_EQ(ImageResources::_self, nullptr);
}

TEST_F(FrameworkWiring, RequestsUseTheDistributorsServerAndEndAtItsTimeOut) {
  auto distributor = [](int port, int readTimeout) {
    return "[distributor]\nfolder=KxWiringTest\n[webupdater]\nupdatehost=127.0.0.1\ntrackhost=127.0.0.1\nport=" +
           std::to_string(port) + "\nreadtimeout=" + std::to_string(readTimeout) + "\n";
  };
  {
    webtest::LocalServer answering("HTTP/1.1 200 OK\r\n\r\nDGU 2.0");
    WriteFile("cfg/distributor.cfg", distributor(answering.port(), 2000));
    Framework fw;
    fw.CreateNewWebUpdater(0, L"", L"");
    WebUpdater* first = fw.GetWebUpdater();
    ASSERT_NE(first, nullptr);
    while (first->IsRunning()) SDL_Delay(1);
    EXPECT_EQ(first->GetUpdaterResponse(), L"2.0");
    EXPECT_NE(answering.request().find("GET /dgu?"), std::string::npos);
  }
  webtest::LocalServer silent("", true);
  WriteFile("cfg/distributor.cfg", distributor(silent.port(), 40));
  auto begin = std::chrono::steady_clock::now();
  {
    Framework fw;
    fw.CreateNewWebUpdater(3, L"cmd=x", L"");
    fw.CreateNewWebUpdater(3, L"cmd=y", L"");  // replacing waits for the first
    ASSERT_NE(fw.GetWebUpdater(), nullptr);
  }  // the shut-down waits for the silent request, which its time-out ends
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(3));
  WebUpdater::SetSettings(WebUpdater::Settings{});
}

// The owner's three loading jobs, each answering its own number.
class JobFramework : public Framework {
 public:
  int LoadMenuResources(bool threaded) override { return threaded ? 11 : -1; }
  int LoadGameResources(bool threaded) override { return threaded ? 22 : -1; }
  int LoadOtherResources(int job, bool threaded) override { return threaded ? job + 1000 : -1; }
};

TEST_F(FrameworkWiring, LoadingJobsRunTheOwnersLoadersOnTheThread) {
  JobFramework fw;
  struct Case {
    int job;
    int result;
  } cases[] = {{LoadingThread::kJobMenu, 11}, {LoadingThread::kJobGame, 22}, {100, 1100}, {250, 1250}};
  for (const Case& c : cases) {
    LoadingThread t(&fw, c.job, true);
    EXPECT_EQ(t.GetParent(), &fw);
    while (t.IsRunning()) SDL_Delay(1);
    EXPECT_EQ(t.GetReturnValue(), c.result) << "job " << c.job;
  }
}

// Image names holding "://" are offered to the engine object first, except
// Flash frame names, which go to the Flash frame loader alone.
class UriFramework : public Framework {
 public:
  SDL_Surface* LoadURIAsSDLSurface(const std::wstring& name) override {
    asked.push_back(name);
    if (name != L"test://green") return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(s, nullptr, 0x00FF00);
    return s;
  }
  std::vector<std::wstring> asked;
};

TEST_F(FrameworkWiring, ImageNamesWithASchemeGoThroughTheHooks) {
  UriFramework fw;
  SDL_Surface* green = Canvas::LoadImgToSurface(L"test://green");
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(Canvas::GetPixel(green, 0, 0), Color(0, 255, 0, 255));
  SDL_FreeSurface(green);
  EXPECT_EQ(Canvas::LoadImgToSurface(L"test://other"), nullptr);
  EXPECT_EQ(Canvas::LoadImgToSurface(L"img/a renderswf://movie.swf?frame=2"), nullptr);
  EXPECT_EQ(Canvas::LoadImgToSurface(L"img/plain.png"), nullptr);
  EXPECT_EQ(fw.asked, (std::vector<std::wstring>{L"test://green", L"test://other"}));
}

}  // namespace
