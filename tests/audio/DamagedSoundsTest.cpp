// Damaged sound data is told once per file: a container cut short (its
// entries past the end) in one line naming it, and a sound whose stream
// cannot be decoded, in a container or loose, however often the engine opens
// it, by the engine's message and one line naming the stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "OggTestSupport.h"
#include "audio/FileReader.h"
#include "audio/Hash.h"
#include "audio/OggReader.h"
#include "audio/Persist.h"
#include "audio/Unhasher.h"
#include "audio/VelFile.h"
#include "audio/VelWriter.h"

using namespace Whorl;

namespace {

class DamagedSoundsTest : public ::testing::Test {
protected:
    void TearDown() override {
        cPersist::Shutdown();
        cUnhasher::Clear();
    }
    int CountMessages(const audiotest::MessageCapture& capture, const std::string& fragment) const {
        int n = 0;
        for (const std::string& m : capture.Messages()) n += m.find(fragment) != std::string::npos;
        return n;
    }
    audiotest::TempFolder folder;
};

std::string Tone() {
    std::vector<int16_t> samples(4410);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i % 100) * 200 - 10000);
    return audiotest::EncodeVorbis(samples, 1, 44100, 0.4f);
}

TEST_F(DamagedSoundsTest, EachDamagedSoundFileIsToldOnceWithItsNameAndTrouble) {
    const std::string tone = Tone();
    const std::string container = BuildVelContainer({{"Game.xml", "<Project/>"},
                                                     {"a.ogg", tone},
                                                     {"b.ogg", tone},
                                                     {"c.ogg", tone}});
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        const char* sound;  // the entry or loose file decoded three times; null: none
        std::string told;   // a line told once, with the file's name
        const char* message;  // the engine's message, exactly, once; null: none
    };
    const Case cases[] = {
        {"a container cut inside its second sound", "Cut.VEL", container.substr(0, container.size() - tone.size() - 10),
         nullptr, "of its 4 entries lie past the end of the file", nullptr},
        {"a container whose sound is no Vorbis stream", "Noise.VEL",
         BuildVelContainer({{"Game.xml", "<Project/>"}, {"a.ogg", std::string(3000, 'x')}}), "a.ogg",
         "cannot be played: Not a Vorbis File (OV_ENOTVORBIS)", "Not a Vorbis File (OV_ENOTVORBIS)\n"},
        {"a loose sound that is no Vorbis stream", "Loose.ogg", std::string(3000, 'y'), "Loose.ogg",
         "cannot be played: Not a Vorbis File (OV_ENOTVORBIS)", "Not a Vorbis File (OV_ENOTVORBIS)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cPersist::Shutdown();
        audiotest::MessageCapture capture;
        folder.Write(c.file, c.bytes);
        const std::string path = folder.File(c.file);
        const bool isContainer = std::string(c.file).find(".VEL") != std::string::npos;
        if (isContainer) {
            // The engine opens each container twice.
            ASSERT_EQ(cPersist::AddVelFile(path), 0);
            cVelFile again(path);
        }
        for (int play = 0; play < 3 && c.sound; ++play) {
            cIReader* raw = nullptr;
            if (isContainer)
                ASSERT_EQ(cPersist::OpenVelEntry(tVariant(static_cast<int32_t>(HashSymbolName(c.sound))), &raw), 0);
            else
                raw = new cFileReader(path, "rb");
            std::unique_ptr<cIReader> source(raw);
            cOggReader ogg(raw, false);
        }
        EXPECT_EQ(CountMessages(capture, c.told), 1);
        EXPECT_EQ(CountMessages(capture, path), 1) << "one line, naming the file";
        if (c.message) {
            EXPECT_EQ(std::count(capture.Messages().begin(), capture.Messages().end(), std::string(c.message)), 1)
                << "the engine's message as it is, once";
        }
    }
}

}  // namespace
