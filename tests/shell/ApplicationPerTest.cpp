// The application object is one per process: a test that opens its display,
// runs its loop or tells the player something leaves a window, queued
// messages and once-a-run flags behind.  After every test the application
// ends as at the program's exit, so each test starts from a new one.
#include <gtest/gtest.h>

#include "shell/ApplicationWin32.h"

namespace {

class ApplicationEndsWithEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { ts::ApplicationWin32::DestroyInstance(); }
};

const bool kListenerAdded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ApplicationEndsWithEachTest);
    return true;
}();

}  // namespace
