// The game's sound system: the widgets' wide names and the game's own
// events reach the one event function unchanged (cut at 255 bytes), and
// the audio folder is the data root's "audio/".
#include <gtest/gtest.h>

#include "adventure/app/SoundSystemVela.h"
#include "adventure/content/GameSound.h"
#include "shell/FileSystemWin32.h"
#include "tests/adventure/support/SoundRecorder.h"

using adventuretest::SoundRecorder;

TEST(SoundSystemVela, WideNamesArriveAsEightBitTextCutAt255) {
    struct Case {
        std::wstring name;
        std::string expected;
    } cases[] = {
        {L"Click_1", "Click_1"},
        {L"Stop Sfx", "Stop Sfx"},
        {std::wstring(300, L'a'), std::string(255, 'a')},
        {std::wstring(255, L'b'), std::string(255, 'b')},
        {L"", ""},
        // A character of two bytes is never split by the cut.
        {std::wstring(254, L'c') + L"\u00e9x", std::string(254, 'c')},
    };
    SoundRecorder recorder;
    SoundSystemVela sound;
    for (const Case& c : cases) sound.Event(c.name.c_str());
    ASSERT_EQ(recorder.events().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(recorder.events()[i].name, cases[i].expected) << i;
        EXPECT_FALSE(recorder.events()[i].hasValue);
    }
}

TEST(SoundSystemVela, VolumeEventsCarryTheirValue) {
    SoundRecorder recorder;
    SoundSystemVela sound;
    sound.Event("Music Volume", 0.0);
    sound.Event("Sfx Volume", 1.0);
    SendGameSound("Environments Volume", 0.25);
    SendGameSound("Fly_to");
    ASSERT_EQ(recorder.events().size(), 4u);
    EXPECT_EQ(recorder.events()[0].name, "Music Volume");
    EXPECT_TRUE(recorder.events()[0].hasValue);
    EXPECT_EQ(recorder.events()[0].value, 0.0);
    EXPECT_EQ(recorder.events()[1].value, 1.0);
    EXPECT_EQ(recorder.events()[2].name, "Environments Volume");
    EXPECT_EQ(recorder.events()[2].value, 0.25);
    EXPECT_EQ(recorder.events()[3].name, "Fly_to");
    EXPECT_FALSE(recorder.events()[3].hasValue);
}

TEST(SoundSystemVela, AudioFolderIsTheDataRootsAudioFolder) {
    ts::FileSystemWin32 fs;
    fs.SetDataRoot(L"/games/kxn2");
    EXPECT_EQ(AudioFolderPath(&fs), "/games/kxn2/audio/");
    fs.SetDataRoot(L"/spiel/\u00fcber/");
    EXPECT_EQ(AudioFolderPath(&fs), "/spiel/\xc3\xbc" "ber/audio/");
    EXPECT_EQ(AudioFolderPath(nullptr), "audio/");
}
