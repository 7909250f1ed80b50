// The output tick allocates nothing once the graph stands: streamed and
// preloaded voices through a bus, an envelope in its attack, a start and a
// stop inside a block, counted through the executable's operator new.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "AudioTestSupport.h"
#include "EngineTestSupport.h"
#include "OggTestSupport.h"
#include "ProjectXmlSupport.h"
#include "audio/BusSound.h"
#include "audio/Hash.h"
#include "audio/LoopBox.h"
#include "audio/MixSoundSystem.h"
#include "audio/MixTime.h"
#include "audio/Persist.h"
#include "audio/VelaAPI.h"
#include "audio/WaveSourceReader.h"
#include "audio/WhorlSoundSystem.h"

using namespace Whorl;

namespace {

using audiotest::H;
using audiotest::kBlock;
using audiotest::Now;
using audiotest::Patch;
using audiotest::Tag;

class TickAllocationTest : public audiotest::EngineTest {
protected:
    void SetUp() override {
        // Shorter than the counted stretch, so the streams loop (and rewind
        // their decoders) inside it.
        folder.Write("tone.ogg", audiotest::EncodeVorbis(audiotest::StereoSines(5 * kBlock, 6000.0), 2, 44100, 0.4f));
        ASSERT_NO_FATAL_FAILURE(StartEngine());
        ReadMasterBus();
    }
    template <class T>
    T* Find(const std::string& name) {
        cIPatchHolder* holder = nullptr;
        engine->FindPatch(H(name.c_str()), &holder);
        return dynamic_cast<T*>(holder);
    }
    // Renders blocks; returns the allocations made by them.
    long Render(int blocks) {
        std::vector<int16_t> out(kBlock * 2);
        audiotest::AllocationCounter counter;
        for (int b = 0; b < blocks; ++b) {
            uint32_t got = 0;
            reader->Read(out.data(), kBlock * 4, &got);
        }
        return counter.Count();
    }

};

TEST_F(TickAllocationTest, SteadyTicksAllocateNothing) {
    std::string patches = Patch("Master Bus Bus", "Bus") + Patch("Music Bus", "Bus", Tag("InsertBus", "Master Bus Bus")) +
                          Patch("Tone Sample", "SampleResource", Tag("Url", "tone.ogg"));
    std::vector<std::string> boxes;
    for (int i = 0; i < 8; ++i) {
        const bool streamed = i % 2 == 0;
        std::string name = "Box " + std::to_string(i);
        boxes.push_back(name);
        patches += Patch(name, "LoopBox",
                         Tag("ResourceName", "Tone Sample") + Tag("InsertBus", "Music Bus") +
                             Tag("ResourceLoopEnabled", "true") + Tag(streamed ? "Stream" : "Preload", "true") +
                             Tag("Volume", "0.25") + Tag("Pan", i % 3 == 0 ? "0.3" : "0.5"));
    }
    patches += Patch("Swell", "Envelope", Tag("Enabled", "true") + Tag("ChildName", "Late Box") + Tag("Attack", "2000"));
    patches += Patch("Late Box", "LoopBox",
                     Tag("ResourceName", "Tone Sample") + Tag("InsertBus", "Music Bus") + Tag("Preload", "true"));
    audiotest::MemoryReader r("<Project>" + patches + "</Project>");
    ASSERT_EQ(engine->LoadProject("P.xml", &r), 0);
    engine->StartMasterBus();

    for (const auto& name : boxes) {
        auto* box = Find<cLoopBox>(name);
        ASSERT_NE(box, nullptr) << name;
        ASSERT_NE(box->Player(), nullptr) << name;
        box->Play(kNow);
    }
    auto* envelope = Find<cSound>("Swell");
    ASSERT_NE(envelope, nullptr);
    envelope->Play(kNow);
    // Warm-up: the first blocks size the buffers.
    Render(4);

    // Inside the counted stretch: a voice starts 100 frames into a block
    // and another stops 10 frames into one.
    auto* late = Find<cLoopBox>("Box 1");
    late->Stop(0);
    late->Play(Now() + 3 * kBlock + 100);
    Find<cLoopBox>("Box 2")->Stop(Now() + 7 * kBlock + 10);
    EXPECT_EQ(Render(60), 0);

    // The graph really played: the voices are attached and the stopped one
    // is not.
    EXPECT_TRUE(Find<cLoopBox>("Box 0")->IsPlaying());
    EXPECT_TRUE(late->IsPlaying());
    EXPECT_FALSE(Find<cLoopBox>("Box 2")->IsPlaying());
}

TEST(TickAllocationCounter, CountsWhatItShould) {
    // The counter itself: allocations on this thread while counting.
    std::unique_ptr<std::vector<int>> p;
    long count = 0;
    {
        audiotest::AllocationCounter counter;
        p = std::make_unique<std::vector<int>>(100);
        count = counter.Count();
    }
    EXPECT_EQ(p->size(), 100u);
    EXPECT_GT(count, 0);
}

}  // namespace
