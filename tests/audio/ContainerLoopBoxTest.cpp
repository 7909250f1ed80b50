// The loop box and the bus rendered offline through the master reader: a
// generated Ogg resource played from a project, its positions, loop and
// preload, its mixing values and its routing through buses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "EngineTestSupport.h"
#include "OggTestSupport.h"
#include "ProjectXmlSupport.h"
#include "audio/BusSound.h"
#include "audio/Hash.h"
#include "audio/LoopBox.h"
#include "audio/MixSoundSystem.h"
#include "audio/MixTime.h"
#include "audio/OggReader.h"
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
// extra is raw XML appended after the Url tag, so a case can add further properties of the
// resource, such as its ResourceEndPosition.
std::string Resource(const std::string& name, const std::string& url, const std::string& extra = "") {
    return Patch(name, "SampleResource", Tag("Url", url) + extra);
}

// Each test starts with the tone written to its folder, the engine running and the decoded tone at
// hand as the reference. Load replaces the project, Find looks a patch up as its class, Play or
// Fire starts it, and Render pulls the sound out block by block for ExpectTone and ExpectSilence
// to compare. Positions are in frames, buffers in interleaved 16-bit stereo samples, so frame f is
// found at 2 * f and 2 * f + 1.
class ContainerLoopBoxTest : public audiotest::EngineTest {
protected:
    // Encoding is done once for the suite, while SetUp writes the same bytes out again for each
    // test. Three blocks are 2,646 frames: the sound crosses block borders and still ends within
    // the 3,528 frames of a Render(4).
    static void SetUpTestSuite() {
        s_tone = audiotest::EncodeVorbis(audiotest::StereoSines(3 * kBlock, 8000.0), 2, 44100, 0.5f);
    }
    void SetUp() override {
        folder.Write("tone.ogg", s_tone);
        // An ASSERT that fails inside StartEngine only leaves StartEngine; the wrapper makes SetUp
        // stop as well, before anything uses the engine.
        ASSERT_NO_FATAL_FAILURE(StartEngine());
        // Vorbis is lossy, so the decoded samples are the reference, not the sines that went into
        // the encoder.
        tone = audiotest::DecodeResource("tone.ogg");
        // At least two blocks of stereo, 3,528 samples, because the comparisons index tone over a
        // whole block without a bounds check of their own.
        ASSERT_GE(tone.size(), 2u * 2 * kBlock);
        ReadMasterBus();
    }
    // The previous project goes first, so each case of a loop starts from its own patches; look
    // the sounds up again after a Load. A failed ASSERT in here leaves only Load, and the caller
    // goes on.
    void Load(const std::string& patches) {
        engine->UnloadAllProjects();
        audiotest::MemoryReader r("<Project>" + patches + "</Project>");
        ASSERT_EQ(engine->LoadProject("P.xml", &r), 0);
    }
    // Passes the event's arguments on as a va_list. Nothing converts them to the type that is read
    // at the other end, so a caller must pass the exact type, a double for the volume event.
    void Fire(const char* name, ...) {
        va_list args;
        va_start(args, name);
        engine->FireEvent(name, args);
        va_end(args);
    }
    template <class T>
    T* Find(const char* name) {
        // holder stays null when nothing is found, and the cast gives null for a holder of another
        // class, so one null check in the test covers both.
        cIPatchHolder* holder = nullptr;
        engine->FindPatch(H(name), &holder);
        return dynamic_cast<T*>(holder);
    }
    std::vector<int16_t> Render(uint32_t blocks) {
        std::vector<int16_t> out(blocks * kBlock * 2);
        // One Read per block, each for 882 * 4 = 3,528 bytes; b * kBlock * 2 is the first sample
        // of block b.
        for (uint32_t b = 0; b < blocks; ++b) {
            uint32_t got = 0;
            EXPECT_EQ(reader->Read(out.data() + b * kBlock * 2, kBlock * 4, &got), 0);
        }
        return out;
    }
    // Frames [from, to) of out against the tone from frame at, times gains.
    void ExpectTone(const std::vector<int16_t>& out, size_t from, size_t to, size_t at, float left = 1.0f,
                    float right = 1.0f) {
        // Output frame from is held against tone frame at, and both advance together: with from
        // 100 and at 0, output frame 150 must equal tone frame 50. The match is exact, and the
        // first wrong frame ends this helper but not the test that called it.
        for (size_t f = from; f < to; ++f) {
            ASSERT_EQ(out[2 * f], audiotest::ScaledSample(tone[2 * (at + f - from)], left)) << "left frame " << f;
            ASSERT_EQ(out[2 * f + 1], audiotest::ScaledSample(tone[2 * (at + f - from) + 1], right)) << "right frame " << f;
        }
    }
    void ExpectSilence(const std::vector<int16_t>& out, size_t from, size_t to) {
        // Silence means exact zeros in both channels, so a remainder of a single sample step
        // already fails.
        for (size_t f = from; f < to; ++f) ASSERT_TRUE(out[2 * f] == 0 && out[2 * f + 1] == 0) << "frame " << f;
    }

    static std::string s_tone;
    std::vector<int16_t> tone;
};
std::string ContainerLoopBoxTest::s_tone;

TEST_F(ContainerLoopBoxTest, PlaysItsResourceAsDecoded) {
    // The same samples must come out whether the box streams the resource or not.
    for (bool stream : {false, true}) {
        SCOPED_TRACE(stream);
        Load(Resource("Tone Sample", "tone.ogg") +
             Patch("Tone Box", "LoopBox", Tag("ResourceName", "Tone Sample") + Tag("Stream", stream ? "true" : "false")));
        cLoopBox* box = Find<cLoopBox>("Tone Box");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->Player(), nullptr);
        ASSERT_TRUE(box->Player()->HasReader());
        EXPECT_EQ(box->Resource(), H("Tone Sample"));
        EXPECT_EQ(box->IsStream(), stream);
        EXPECT_FALSE(box->IsPlaying());
        // A start 100 frames ahead falls inside the first block, which shows that it is exact to
        // the frame and not rounded to a block.
        EXPECT_EQ(box->Play(Now() + 100), 0);
        EXPECT_TRUE(box->IsPlaying());
        EXPECT_TRUE(box->IsPreparedByPlay());
        // Two samples make a frame. A tone of 2,646 frames fills output frames 100 to 2,745 and
        // leaves the tail of the 3,528 rendered frames silent.
        const size_t frames = tone.size() / 2;
        std::vector<int16_t> out = Render(4);
        ExpectSilence(out, 0, 100);
        ExpectTone(out, 100, 100 + frames, 0);
        ExpectSilence(out, 100 + frames, 4 * kBlock);
        EXPECT_FALSE(box->IsPlaying());  // the resource ended: the player detached itself
        // The sound has already ended by itself; Kill is still called, and after it the box must
        // no longer count as prepared by Play.
        box->Kill();
        EXPECT_FALSE(box->IsPreparedByPlay());
    }
}

// The same event fired again: after the resource has ended it is heard
// again from its start, and fired while it plays it starts over.
TEST_F(ContainerLoopBoxTest, AnEventFiredAgainIsHeardAgain) {
    for (bool stream : {false, true}) {
        SCOPED_TRACE(stream);
        Load(Resource("Tone Sample", "tone.ogg") +
             Patch("Tone Box", "LoopBox", Tag("ResourceName", "Tone Sample") + Tag("Stream", stream ? "true" : "false")));
        cLoopBox* box = Find<cLoopBox>("Tone Box");
        ASSERT_NE(box, nullptr);
        const size_t frames = tone.size() / 2;
        // The traces in this loop share one scope and pile up, so a failure prints those passed so
        // far and the latest one tells the step.
        SCOPED_TRACE("first");
        Fire("Tone Box");
        std::vector<int16_t> out = Render(4);
        ExpectTone(out, 0, frames, 0);
        ExpectSilence(out, frames, 4 * kBlock);
        ASSERT_FALSE(box->IsPlaying());
        SCOPED_TRACE("after its end");
        // Neither Kill nor SetPosition comes between the two events: firing alone must take the
        // box back to frame 0 after it ran out.
        Fire("Tone Box");
        EXPECT_TRUE(box->IsPlaying());
        out = Render(4);
        ExpectTone(out, 0, frames, 0);
        ExpectSilence(out, frames, 4 * kBlock);
        SCOPED_TRACE("a third time");
        Fire("Tone Box");
        // One block only, so the box stands at frame 882 when the next event arrives; the render
        // after that must begin at tone frame 0, not 882.
        out = Render(1);
        ExpectTone(out, 0, kBlock, 0);
        SCOPED_TRACE("while it plays: from its start again");
        Fire("Tone Box");
        out = Render(4);
        ExpectTone(out, 0, frames, 0);
        ExpectSilence(out, frames, 4 * kBlock);
        box->Kill();
    }
}

TEST_F(ContainerLoopBoxTest, MixingValuesReachThePlayer) {
    // left and right are the gains expected in each channel. Pan 0.25 keeps the left whole and
    // halves the right. Mute works the other way round from its name: 1.0 is audible and 0.0 is
    // silent.
    struct Case {
        const char* key;
        float value;  // < 0: the key is cleared instead
        float left, right;
    } cases[] = {
        {"Volume", 0.5f, 0.5f, 0.5f},
        {"Pan", 0.25f, 1.0f, 0.5f},
        {"Mute", 0.0f, 0.0f, 0.0f},
        {"Mute", 0.5f, 0.0f, 0.0f},   // only exactly 1.0 is audible
        {"Mute", -1.0f, 1.0f, 1.0f},  // an unset mute stays audible
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.value);
        Load(Resource("Tone Sample", "tone.ogg") + Patch("Tone Box", "LoopBox", Tag("ResourceName", "Tone Sample")));
        cLoopBox* box = Find<cLoopBox>("Tone Box");
        ASSERT_NE(box, nullptr);
        if (c.value < 0) {
            // The key is set to 0 first, which alone would silence the box, so hearing the tone
            // proves that the clear took the value away.
            box->SetParameter(H(c.key), 0.0f, false);
            box->ClearParameter(H(c.key), false);
        } else {
            // The value is set before Play, so it has to be in force from the first frame of the
            // sound.
            box->SetParameter(H(c.key), c.value, false);
        }
        box->Play(Now());
        ExpectTone(Render(1), 0, kBlock, 0, c.left, c.right);
        box->Kill();
    }
}

// The loop covers frames 100 to 199: ResourceLoopEndPosition is the first frame no longer played,
// which makes the loop 100 frames long.
TEST_F(ContainerLoopBoxTest, PendingPositionWrapsIntoTheLoop) {
    // Preloaded, so the loop rewinds in memory.
    Load(Resource("Tone Sample", "tone.ogg") +
         Patch("Tone Box", "LoopBox",
               Tag("ResourceName", "Tone Sample") + Tag("Preload", "true") + Tag("ResourceStartPosition", "100") +
                   Tag("ResourceLoopStartPosition", "100") + Tag("ResourceLoopEndPosition", "200") +
                   Tag("ResourceLoopEnabled", "true")));
    cLoopBox* box = Find<cLoopBox>("Tone Box");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->Player(), nullptr);
    uint32_t loopEnd = 0;
    bool looping = false;
    EXPECT_EQ(box->GetResourceLoopEnd(&loopEnd), 0);
    EXPECT_EQ(box->GetResourceLoopEnabled(&looping), 0);
    EXPECT_EQ(loopEnd, 200u);
    EXPECT_TRUE(looping);

    // The position is counted from a start, not from frame 0 of the resource: 10 becomes 100 + 10
    // = 110. Both start positions are 100 here, so the test does not tell which of them is added.
    EXPECT_EQ(box->SetPendingPlayPosition(10), 0);
    uint32_t pending = 0;
    box->Player()->GetPendingPlayPosition(&pending);
    EXPECT_EQ(pending, 110u);
    box->Play(Now() + 5);  // a start at a time: the pending position applies there
    std::vector<int16_t> out = Render(2);
    ExpectSilence(out, 0, 5);
    for (size_t f = 5; f < 2 * kBlock; ++f) {
        // Output frame 5 gives 100 + 10 = 110, frame 94 gives 199 and frame 95 wraps to 100. Two
        // blocks take the loop round about 17 times, also across a block border.
        const size_t at = 100 + (10 + f - 5) % 100;  // 110..199, then 100..199 again and again
        ASSERT_EQ(out[2 * f], tone[2 * at]) << f;
        ASSERT_EQ(out[2 * f + 1], tone[2 * at + 1]) << f;
    }
    EXPECT_TRUE(box->IsPlaying());
    uint32_t position = 0;
    // The exact position is left open; it only has to lie within the loop, so 200 itself would be
    // wrong.
    EXPECT_EQ(box->GetCurrentPosition(&position), 0);
    EXPECT_GE(position, 100u);
    EXPECT_LT(position, 200u);
}

// A stereo frame of 16-bit samples is 4 bytes, so an end of 1000 frames asks for 4,000 bytes and a
// later end of 300 for 1,200. The open end 0xFFFFFFFF times 4 would wrap in 32 bits to
// 4,294,967,292, which is why it has to turn into 0 instead.
TEST_F(ContainerLoopBoxTest, PreloadSizeIsInBytes) {
    struct Case {
        const char* resourceEnd;  // the resource patch's end frame, "" for none
        uint32_t laterEnd;        // a later "ResourceEndPosition" of the loop box
        uint32_t bytes, laterBytes;
    } cases[] = {
        {"1000", 300, 4000, 1200},
        {"0", 0, 0, 0},                 // 0: the whole resource
        {"", 0xFFFFFFFFu, 0, 0},        // the open end does not fit a byte count: the whole resource
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resourceEnd);
        // An empty string leaves the tag out altogether instead of writing a tag without a value.
        Load(Resource("Tone Sample", "tone.ogg", *c.resourceEnd ? Tag("ResourceEndPosition", c.resourceEnd) : "") +
             Patch("Tone Box", "LoopBox", Tag("ResourceName", "Tone Sample") + Tag("Preload", "true")));
        cLoopBox* box = Find<cLoopBox>("Tone Box");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->Player(), nullptr);
        EXPECT_EQ(box->Player()->PreloadSize(), c.bytes);
        EXPECT_EQ(box->Player()->PreloadCount(), 1);
        tVariant end;
        end.SetKind3(c.laterEnd);
        // The change is sent to a box that is already preloaded, so the size must follow the new
        // end at once, without another Load.
        box->HandleParameterChange(H("ResourceEndPosition"), end, false);
        EXPECT_EQ(box->Player()->PreloadSize(), c.laterBytes);
        uint32_t frame = 0;
        // GetResourceEnd answers in frames and gives the end back as it was set, also where the
        // byte size became 0.
        box->GetResourceEnd(&frame);
        EXPECT_EQ(frame, c.laterEnd);
        // Turning preload off releases it.
        tVariant off;
        off = false;
        box->HandleParameterChange(H("Preload"), off, false);
        EXPECT_EQ(box->Player()->PreloadCount(), 0);
    }
}

TEST_F(ContainerLoopBoxTest, PreloadHoldsNoMoreThanTheStreamGives) {
    // The preload size comes from project data: memory holds the smaller of
    // that size and the decoded stream, never the size asked for alone.
    const uint32_t whole = static_cast<uint32_t>(tone.size() * 2);
    // held is in bytes: 300 frames make 1,200, and whole is the number of decoded samples times 2.
    struct Case {
        const char* resourceEnd;
        uint32_t held;
    } cases[] = {
        {"300", 1200},
        {"0", whole},                // the whole resource
        {"1000000000", whole},       // 4,000,000,000 bytes asked for
        {"4294967295", whole},       // does not fit a byte count: the whole resource
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resourceEnd);
        Load(Resource("Tone Sample", "tone.ogg", Tag("ResourceEndPosition", c.resourceEnd)) +
             Patch("Tone Box", "LoopBox", Tag("ResourceName", "Tone Sample") + Tag("Preload", "true")));
        cLoopBox* box = Find<cLoopBox>("Tone Box");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->Player(), nullptr);
        cSoundReaderBuffer* buffer = box->Player()->ReaderBuffer();
        ASSERT_NE(buffer, nullptr);
        uint32_t held = 0;
        buffer->GetBufferSize(&held);
        EXPECT_EQ(held, c.held);
        // The box has not been played, so the memory must already be filled by the preload alone
        // before ReadAt copies from it.
        ASSERT_TRUE(buffer->IsPreloaded());
        std::vector<int16_t> memory(held / 2);
        uint32_t copied = 0;
        buffer->ReadAt(memory.data(), 0, held, &copied);
        ASSERT_EQ(copied, held);
        // With held no larger than whole, tone has enough samples for the comparison. Equal
        // content shows that the memory holds decoded sound from frame 0 on, not the Ogg bytes.
        EXPECT_TRUE(std::equal(memory.begin(), memory.end(), tone.begin()));
    }
}

// Both the resource patch and the box end at frame 300, so the preload and the played range agree.
TEST_F(ContainerLoopBoxTest, PreloadedPartIsWhatPlays) {
    // A preload of 300 frames holds only those frames in memory.
    Load(Resource("Tone Sample", "tone.ogg", Tag("ResourceEndPosition", "300")) +
         Patch("Tone Box", "LoopBox",
               Tag("ResourceName", "Tone Sample") + Tag("Preload", "true") + Tag("ResourceEndPosition", "300")));
    cLoopBox* box = Find<cLoopBox>("Tone Box");
    ASSERT_NE(box, nullptr);
    box->Play(Now());
    std::vector<int16_t> out = Render(1);
    ExpectTone(out, 0, 300, 0);
    // The tone itself goes on past frame 300, so silence up to 882 shows that nothing beyond the
    // preloaded part is heard.
    ExpectSilence(out, 300, kBlock);
}

// A box without a ResourceName gets no player. Calls that need one answer 2, while stopping and
// applying a mix value have nothing to do and answer 0.
TEST_F(ContainerLoopBoxTest, WithoutResourceAnswersAsAFailure) {
    Load(Patch("Empty Box", "LoopBox"));
    cLoopBox* box = Find<cLoopBox>("Empty Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Player(), nullptr);
    // The 7 is there to be overwritten: the failing GetCurrentPosition must still set its result
    // to 0.
    uint32_t position = 7;
    bool looping = true;
    EXPECT_EQ(box->Play(kNow), 2);
    EXPECT_FALSE(box->IsPlaying());
    EXPECT_EQ(box->SetPosition(5), 2);
    EXPECT_EQ(box->GetCurrentPosition(&position), 2);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(box->SetPendingPlayPosition(5), 2);
    EXPECT_EQ(box->CancelPendingPlay(), 2);
    EXPECT_EQ(box->SetResourceLoopEnabled(true), 2);
    EXPECT_EQ(box->GetResourceLoopEnabled(&looping), 2);
    EXPECT_EQ(box->Stop(0), 0);
    EXPECT_EQ(box->StopNow(), 0);
    EXPECT_EQ(box->ApplyMixParameter(H("Volume")), 0);
}

TEST_F(ContainerLoopBoxTest, UnknownResourceStaysSilent) {
    // The capture has to be in place before Load, so that the message is caught whichever step
    // writes it.
    audiotest::MessageCapture capture;
    Load(Patch("Lost Box", "LoopBox", Tag("ResourceName", "No Such Sample")));
    cLoopBox* box = Find<cLoopBox>("Lost Box");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->Player(), nullptr);
    // Unlike a box without a ResourceName, this one has a player, just one without a reader, and
    // playing it must give silence.
    EXPECT_FALSE(box->Player()->HasReader());
    box->Play(Now());
    ExpectSilence(Render(1), 0, kBlock);
    EXPECT_TRUE(capture.Contains("not defined"));
}

// An automation clip aimed at "Mixer" drives the player's controller: a
// stand-in clip with a static value of 0.5 halves the volume.
class FixedClip : public cSound, public WhorlMix::cIWaveSource, public WhorlMix::cIMixNotify {
public:
    int32_t Play(int64_t t) override {
        plays.push_back(t);
        return 0;
    }
    int32_t Kill() override {
        ++kills;
        return 0;
    }
    int32_t Prepare() override { return 0; }
    // The 0.5 can reach the player only through GetValue, since Mix answers 3 and leaves its
    // buffer alone.
    int32_t GetState() override { return WhorlMix::kStateStatic; }
    int32_t Mix(float*, uint32_t, uint32_t*, float, uint32_t) override { return 3; }
    int32_t GetValue(float* value, uint32_t) override {
        *value = 0.5f;
        return 0;
    }
    int32_t Skip(uint32_t) override { return 0; }
    int32_t OnMixNotify(int64_t time) override {
        notified.push_back(time);
        return 0;
    }
    std::vector<int64_t> plays, notified;
    int kills = 0;
};

TEST_F(ContainerLoopBoxTest, MixerAutomationDrivesThePlayer) {
    Load(Resource("Tone Sample", "tone.ogg") +
         Patch("Fade Clip", "AutomationClip", Tag("AutomationTarget", "Mixer") + Tag("AutomationController", "Volume")) +
         Patch("Tone Box", "LoopBox",
               Tag("ResourceName", "Tone Sample") +
                   "<Automation><StringList><String>Fade Clip</String></StringList></Automation>"));
    // The clip goes into the cache under its patch's name before the box is looked up, so that the
    // box picks it up instead of a real automation clip. The test does not delete it and still
    // reads its records after the box is killed.
    auto* clip = new FixedClip();
    cPropertySet* clipPatch = nullptr;
    ASSERT_EQ(engine->FindPatchData(cString("Fade Clip"), &clipPatch), 0);
    ASSERT_EQ(engine->CachePatch(H("Fade Clip"), clip), 0);
    clip->SetPatch(clipPatch);
    cLoopBox* box = Find<cLoopBox>("Tone Box");
    ASSERT_NE(box, nullptr);
    // Shows that the box resolved the name in its Automation list, without which the tone would
    // play at full volume.
    ASSERT_EQ(box->Clips().size(), 1u);
    const int64_t start = Now() + 30;
    box->Play(start);
    // The box hands its own start time on unchanged. Being 30 frames ahead, it cannot be confused
    // with the start of a block.
    EXPECT_EQ(clip->plays, std::vector<int64_t>{start});
    std::vector<int16_t> out = Render(1);
    ExpectSilence(out, 0, 30);
    ExpectTone(out, 30, kBlock, 0, 0.5f, 0.5f);
    EXPECT_EQ(clip->notified, std::vector<int64_t>{start});  // told of the sample-exact start
    box->Kill();
    EXPECT_EQ(clip->kills, 1);
}

// Buses: "Master Bus Bus" plays into the master bus mixer; a bus naming it
// as its insert bus starts itself into it; a loop box naming a bus plays
// into that bus's mixer and takes its mixing values.
TEST_F(ContainerLoopBoxTest, LoopBoxPlaysThroughItsBus) {
    // gain is what the music bus does to the tone on its way to the master bus. A Mute of false
    // counts as 0, and only 1.0 is audible, hence the silence.
    struct Case {
        const char* busExtra;
        float gain;
    } cases[] = {
        {"", 1.0f},
        {"<Volume>0.5</Volume>", 0.5f},
        {"<Mute>false</Mute>", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.busExtra);
        Load(Patch("Master Bus Bus", "Bus") + Patch("Music Bus", "Bus", Tag("InsertBus", "Master Bus Bus") + c.busExtra) +
             Resource("Tone Sample", "tone.ogg") +
             Patch("Tone Box", "LoopBox", Tag("ResourceName", "Tone Sample") + Tag("InsertBus", "Music Bus")));
        cBus* master = Find<cBus>("Master Bus Bus");
        ASSERT_NE(master, nullptr);
        // The master bus names no insert bus to start itself into, so it is played by hand before
        // the box and the music bus are looked up.
        master->Play(kNow);
        cLoopBox* box = Find<cLoopBox>("Tone Box");
        cBus* music = Find<cBus>("Music Bus");
        ASSERT_NE(box, nullptr);
        ASSERT_NE(music, nullptr);
        // The chain runs from the box to the music bus to the master bus and is checked link by
        // link through the output buses.
        EXPECT_EQ(box->Player()->GetOutputBus(), music->Mixer());
        EXPECT_EQ(music->Mixer()->GetOutputBus(), master->Mixer());
        // The test does not play the music bus: naming an insert bus is enough to attach it.
        EXPECT_TRUE(music->Mixer()->IsAttached());
        // The bus's own values, as the engine pushes them down at start.
        cPropertySet* patch = music->GetPatch();
        // The patch also holds properties that are no mix values, such as InsertBus, and those are
        // passed over. NumericFloat turns the false of a Mute into 0.
        for (const auto& entry : patch->Values())
            if (cWhorlSoundSystem::IsMixParameter(entry.first))
                music->SetParameter(entry.first, NumericFloat(entry.second), false);
        box->Play(Now());
        std::vector<int16_t> out = Render(1);
        if (c.gain == 0.0f)
            ExpectSilence(out, 0, kBlock);
        else
            ExpectTone(out, 0, kBlock, 0, c.gain, c.gain);
        box->Kill();
    }
}

// A volume event as the game's project makes one: an arrangement whose
// argument an automation clip turns into the volume of a channel over a
// bus; the bus then plays at the square of the value from the next block,
// and a later event changes it again.
TEST_F(ContainerLoopBoxTest, AVolumeEventSetsTheVolumeOfItsBus) {
    // The value travels from the event argument with index 0 to the parameter, through the
    // arrangement's track and its clip to the Volume of the channel Music Level, whose child is
    // the bus. The links are made by name alone, so a renamed patch has to be renamed wherever it
    // is listed.
    Load(Patch("Master Bus Bus", "Bus") + Patch("Music Bus", "Bus", Tag("InsertBus", "Master Bus Bus")) +
         Patch("Music Level", "MixerChannel", Tag("ChildName", "Music Bus")) +
         Patch("Music Volume Value", "Parameter", Tag("Index", "0")) +
         Patch("Music Volume", "Arrangement",
               audiotest::List("ParameterList", {"Music Volume Value"}) +
                   audiotest::List("SoundList", {"Music Volume Track"})) +
         Patch("Music Volume Track", "TrackPlayer", audiotest::List("Automation", {"Music Volume Clip"})) +
         Patch("Music Volume Clip", "AutomationClip",
               audiotest::List("ParameterList", {"Music Volume Value"}) + Tag("AutomationTarget", "Music Level") +
                   Tag("AutomationController", "Volume")) +
         Resource("Tone Sample", "tone.ogg") +
         Patch("Tone Box", "LoopBox", Tag("ResourceName", "Tone Sample") + Tag("InsertBus", "Music Bus")));
    cBus* master = Find<cBus>("Master Bus Bus");
    ASSERT_NE(master, nullptr);
    master->Play(kNow);
    cLoopBox* box = Find<cLoopBox>("Tone Box");
    ASSERT_NE(box, nullptr);
    // gain is the value squared: 0.5 gives 0.25. Going back up to 1.0 shows that an event sets the
    // volume anew; if it scaled the last one, the gain would stay at 0.25.
    struct Step {
        double value;
        float gain;
    } steps[] = {{0.5, 0.25f}, {1.0, 1.0f}, {0.0, 0.0f}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        Fire("Music Volume", step.value);
        // The box is kept through the steps and its last run ended one block in, so it is taken
        // back to frame 0, where ExpectTone starts to compare.
        box->SetPosition(0);
        box->Play(Now());
        std::vector<int16_t> out = Render(1);
        if (step.gain == 0.0f)
            ExpectSilence(out, 0, kBlock);
        else
            ExpectTone(out, 0, kBlock, 0, step.gain, step.gain);
        box->Kill();
    }
}

// A group as the game's project makes one: channels of a mixer with mutual
// exclusion, each over an envelope over a looping loop box.  A channel
// played again while it plays goes on where it is (one voice, not two); a
// second channel fades the first out over its release; a channel with
// nothing below it (a stop event) fades out the group.
TEST_F(ContainerLoopBoxTest, AGroupPlaysOneLoopAtATimeAndFadesTheOthersOut) {
    // Builds one chain of three patches: "A" is the channel, "A Fade" its envelope and "A Box" the
    // loop box. The release of 40 ms is two blocks of 20 ms. No loop end is given, so the tone
    // loops as a whole.
    auto loop = [](const std::string& name) {
        return Patch(name, "MixerChannel", Tag("ChildName", name + " Fade")) +
               Patch(name + " Fade", "Envelope",
                     Tag("Enabled", "true") + Tag("Attack", "1") + Tag("Release", "40") +
                         Tag("ChildName", name + " Box")) +
               Patch(name + " Box", "LoopBox",
                     Tag("ResourceName", "Tone Sample") + Tag("ResourceLoopEnabled", "true") +
                         Tag("InsertBus", "Music Bus"));
    };
    Load(Patch("Master Bus Bus", "Bus") + Patch("Music Bus", "Bus", Tag("InsertBus", "Master Bus Bus")) +
         Resource("Tone Sample", "tone.ogg") +
         Patch("Group", "Mixer", Tag("MutualExclusionEnabled", "true") + audiotest::List("SoundList", {"A", "B", "Stop"})) +
         loop("A") + loop("B") + Patch("Stop", "MixerChannel"));
    cBus* master = Find<cBus>("Master Bus Bus");
    ASSERT_NE(master, nullptr);
    master->Play(kNow);
    // The events below name only the channels, so the group is looked up first to bring it and its
    // members into being.
    ASSERT_NE(Find<cSound>("Group"), nullptr);  // the group and its channels
    cLoopBox* a = Find<cLoopBox>("A Box");
    cLoopBox* b = Find<cLoopBox>("B Box");
    ASSERT_TRUE(a && b);
    // The largest sample from the given block to the end, without its sign. Samples are widened to
    // int first, because the absolute value of -32768 does not fit 16 bits.
    auto peak = [](const std::vector<int16_t>& out, size_t fromBlock) {
        int top = 0;
        for (size_t i = fromBlock * kBlock * 2; i < out.size(); ++i) top = std::max(top, std::abs(int(out[i])));
        return top;
    };
    Fire("A");
    // Block 0 is skipped because the 1 ms attack falls in it. The floor of 1000 makes sure there
    // is a tone to compare with, since silence would pass the one-voice check below.
    const int alone = peak(Render(4), 1);
    ASSERT_GT(alone, 1000);
    uint32_t before = 0, after = 0;
    a->GetCurrentPosition(&before);
    Fire("A");  // again while it plays
    std::vector<int16_t> again = Render(1);
    a->GetCurrentPosition(&after);
    // With a tone of 2,646 frames, four blocks leave the loop near frame 882 and a fifth near
    // 1,764, so it does not wrap between the two readings. A restart would end near 882 again and
    // fail.
    EXPECT_GT(after, before) << "played on, not from its start";
    // A second voice would be added to the first and raise the peak; the 2 is slack in steps of a
    // 16-bit sample.
    EXPECT_LE(peak(again, 0), alone + 2) << "one voice, not two";
    Fire("B");
    EXPECT_TRUE(a->IsPlaying()) << "A fades out, it is not cut";
    Render(6);  // the release is about two blocks
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    Fire("Stop");
    // The Stop channel has no ChildName, so the exclusion is all that firing it brings about. The
    // fade lies in the first of these six blocks, and just the last one is held to silence.
    std::vector<int16_t> out = Render(6);
    EXPECT_FALSE(b->IsPlaying());
    ExpectSilence(out, 5 * kBlock, 6 * kBlock);
}

// The reverb bus names both an insert bus and a return number, and the number decides: its mixer
// feeds the bus that holds the Reverb Return channel.
TEST_F(ContainerLoopBoxTest, EffectsReturnBusIsMixedByItsOwner) {
    Load(Patch("Master Bus Bus", "Bus") +
         Patch("Reverb Bus", "Bus", Tag("InsertBus", "Master Bus Bus") + Tag("EffectsReturnNumber", "0")) +
         Patch("Reverb Return", "MixerChannel", Tag("ChildName", "Reverb Bus")) +
         Patch("Send Bus", "Bus",
               Tag("InsertBus", "Master Bus Bus") +
                   "<SoundList><StringList><String>Reverb Return</String></StringList></SoundList>"));
    cBus* reverb = Find<cBus>("Reverb Bus");
    cBus* send = Find<cBus>("Send Bus");
    ASSERT_NE(reverb, nullptr);
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(reverb->EffectsReturnNumber(), 0);
    EXPECT_FALSE(reverb->Mixer()->IsAttached());  // never starts itself
    EXPECT_EQ(send->Mixer()->GetReturnBus(0), reverb->Mixer());
    // InsertBus says master bus, yet the output is the send bus, which took the reverb bus in as
    // its return 0.
    EXPECT_EQ(reverb->Mixer()->GetOutputBus(), send->Mixer());
    EXPECT_TRUE(send->Mixer()->IsAttached());
    ASSERT_EQ(send->Members().size(), 1u);
    // The member is the Reverb Return channel and not the reverb bus itself; its parent is the bus
    // whose SoundList names it.
    EXPECT_EQ(send->Members()[0]->Parent(), send);
    EXPECT_TRUE(send->IsPlaying());
    float level = 1.0f;
    EXPECT_EQ(send->GetChannelLevel(0, &level, false), 3);
}

}  // namespace
