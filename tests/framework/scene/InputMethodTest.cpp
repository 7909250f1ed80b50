// The input-method module's exported functions: the queue and its result
// codes, the built-in driver (absent here, or stood in by the test), a
// driver of the test's own through InputMethod_InitFromOther, Reset and
// Quit.
#include <gtest/gtest.h>

#include <string>

#include "framework/scene/InputMethod.h"
#include "platform/inputmethod/InputMethodSystem.h"

namespace inputmethodtest {

// Checks the input-method module through its exported functions, with a plug-in driver whose
// answers and call counts live in one global record, since the driver callbacks take no context
// argument. Posted events wait in a first-in, first-out queue that is read through the GetCurrent
// functions and advanced with MoveNextEvent. Queue and driver are module-wide, so each test starts
// and ends by removing the driver and emptying the queue.
struct TestDriverCalls {
  int available = 1;
  int initCode = 0;
  int inits = 0, quits = 0, resets = 0;
};
TestDriverCalls gDriver;

int TestAvailable() { return gDriver.available; }
int TestInit() {
  ++gDriver.inits;
  return gDriver.initCode;
}
void TestQuit() { ++gDriver.quits; }
int TestReset() {
  ++gDriver.resets;
  // A value unlike the other results expected from Reset in these tests, so seeing it proves that
  // the driver's answer was passed through.
  return 42;
}

class InputMethodTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Quit comes before the record is cleared, because it calls the quit function of a driver
    // still installed and would otherwise spoil the fresh counts.
    InputMethod_Quit();
    InputMethod_Reset();
    kxime::SetAvailable(false);
    gDriver = TestDriverCalls{};
  }
  void TearDown() override {
    InputMethod_Quit();
    InputMethod_Reset();
    kxime::SetAvailable(false);
  }
  static int UseTestDriver() {
    return InputMethod_InitFromOther("TestIME", TestAvailable, TestInit, TestQuit, TestReset);
  }
};

TEST_F(InputMethodTest, EmptyQueueAnswers) {
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
  // Message 4 means that no event is waiting.
  EXPECT_EQ(InputMethod_GetCurrentMessage(), 4);
  EXPECT_EQ(InputMethod_GetCurrentEditingString(), nullptr);
  EXPECT_EQ(InputMethod_GetCurrentCursorPosition(), 0);
  InputMethod_MoveNextEvent();  // nothing to drop
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
}

TEST_F(InputMethodTest, PostEventChecksAndOrder) {
  // Messages 1 and 2 need text and answer 3 without it; an unknown message number answers 4.
  // Neither kind of refusal queues anything.
  EXPECT_EQ(InputMethod_PostEvent(1, nullptr, 0), 3);
  EXPECT_EQ(InputMethod_PostEvent(2, nullptr, 0), 3);
  EXPECT_EQ(InputMethod_PostEvent(5, L"x", 0), 4);
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
  wchar_t composing[] = L"ab";
  // Messages 0 and 3 keep neither text nor cursor: the 9 given here is read back as 0.
  EXPECT_EQ(InputMethod_PostEvent(0, L"dropped", 9), 0);
  EXPECT_EQ(InputMethod_PostEvent(1, composing, 4), 0);
  EXPECT_EQ(InputMethod_PostEvent(2, L"c", 2), 0);
  EXPECT_EQ(InputMethod_PostEvent(3, nullptr, 5), 0);
  composing[0] = L'z';  // the queue holds its own copy
  EXPECT_EQ(InputMethod_GetEventNumber(), 4);
  struct Expect {
    int message;
    const wchar_t* text;
    int cursor;
  } expected[] = {{0, nullptr, 0}, {1, L"ab", 4}, {2, L"c", 2}, {3, nullptr, 0}};
  for (const Expect& e : expected) {
    EXPECT_EQ(InputMethod_GetCurrentMessage(), e.message);
    const wchar_t* text = InputMethod_GetCurrentEditingString();
    if (e.text) {
      // Stops the test before a null pointer could reach the std::wstring constructor.
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(std::wstring(text), e.text);
    } else {
      EXPECT_EQ(text, nullptr);
    }
    EXPECT_EQ(InputMethod_GetCurrentCursorPosition(), e.cursor);
    InputMethod_MoveNextEvent();
  }
  EXPECT_EQ(InputMethod_GetCurrentMessage(), 4);
}

TEST_F(InputMethodTest, BuiltInDriverIsAbsentHere) {
  EXPECT_EQ(InputMethod_Init(), 8);
  EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);
  EXPECT_EQ(InputMethod_Reset(), 0);  // no driver: nothing to reset
}

TEST_F(InputMethodTest, BuiltInDriverWhenAnEditorIsThere) {
  kxime::SetAvailable(true);
  ASSERT_EQ(InputMethod_Init(), 0);
  EXPECT_STREQ(InputMethod_GetInputMethodName(), "Win32API");
  EXPECT_EQ(InputMethod_Init(), 1);
  const int cancels = kxime::CancelCalls();
  InputMethod_PostEvent(0, nullptr, 0);
  // With the built-in driver Reset returns 3, yet the editor's composition is cancelled once and
  // the queue is emptied.
  EXPECT_EQ(InputMethod_Reset(), 3);
  EXPECT_EQ(kxime::CancelCalls(), cancels + 1);
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
}

TEST_F(InputMethodTest, DriverOfOnesOwn) {
  // Events can be posted without a driver; installing one discards them.
  InputMethod_PostEvent(0, nullptr, 0);
  ASSERT_EQ(UseTestDriver(), 0);
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);  // the queue starts empty
  EXPECT_STREQ(InputMethod_GetInputMethodName(), "TestIME");
  EXPECT_EQ(UseTestDriver(), 1);
  EXPECT_EQ(InputMethod_Init(), 1);
  // The two refused initialisations, both answering 1, did not reach the driver's init function
  // again.
  EXPECT_EQ(gDriver.inits, 1);
  InputMethod_PostEvent(2, L"r", 0);
  EXPECT_EQ(InputMethod_Reset(), 42);
  EXPECT_EQ(gDriver.resets, 1);
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
  InputMethod_PostEvent(2, L"r", 0);
  // Quit calls the driver once, forgets its name and drops the event still waiting.
  InputMethod_Quit();
  EXPECT_EQ(gDriver.quits, 1);
  EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
  InputMethod_Quit();  // no driver: nothing
  EXPECT_EQ(gDriver.quits, 1);
}

TEST_F(InputMethodTest, DriverOfOnesOwnRefused) {
  gDriver.available = 0;
  // An unavailable driver gives 8 and is not installed, which is why the next attempt gets as far
  // as the init function instead of answering 1. That function's own code, 6, is then returned
  // unchanged, and again no driver stays behind.
  EXPECT_EQ(UseTestDriver(), 8);
  gDriver.available = 1;
  gDriver.initCode = 6;
  EXPECT_EQ(UseTestDriver(), 6);
  EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);
}

}  // namespace inputmethodtest
