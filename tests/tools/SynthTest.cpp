// The sound synthesiser: notes, levels, fades and loops as the house rules
// ask (peaks at about -3 dBFS, no click at either end, loops on the bar line).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Synth.h"
#include "tools/soundgen/VorbisEncode.h"

namespace {

TEST(Synth, NoteFrequencies)
{
    struct Case {
        const char* name;
        double hz;
    };
    // Equal temperament from A4: C4 lies nine semitones below it, so 440 * 2^(-9/12) gives
    // 261.626. The m that ends a minor chord's name does not move the pitch, so B2m reads as B2.
    const Case cases[] = {{"A4", 440.0}, {"A5", 880.0}, {"C4", 261.626}, {"F#5", 739.989},
                          {"Bb3", 233.082}, {"B2m", 123.471}};
    for (const Case& c : cases)
        EXPECT_NEAR(tools::NoteFrequency(c.name), c.hz, 0.01) << c.name;
    // A name that cannot be read gives exactly 0, which no real note has: no letter, a letter past
    // G, no octave, or text left over.
    for (const char* bad : {"", "H4", "A", "A#", "C4x", "#5"})
        EXPECT_EQ(tools::NoteFrequency(bad), 0.0) << bad;
}

// The largest sample of either channel, sign ignored; an empty buffer gives 0. The right channel
// is read up to the left one's frame count, so both must be equally long.
float Peak(const tools::StereoBuffer& b)
{
    float p = 0;
    for (size_t i = 0; i < b.Frames(); ++i)
        p = std::max({p, std::fabs(b.left[i]), std::fabs(b.right[i])});
    return p;
}

TEST(Synth, EveryKindPeaksAtMinus3dBAndFadesAtBothEnds)
{
    const char* recipes[] = {
        "kind = click\nlength = 0.02\nband = 3000\n",
        "kind = chime\nnotes = D5 F#5 A5\n",
        "kind = sting\nnotes = B5 F#5 D5\nstep = 0.1\n",
        "kind = whoosh\nlength = 0.4\n",
    };
    for (const char* text : recipes) {
        tools::Recipe r;
        ASSERT_TRUE(r.Parse(text, nullptr));
        tools::StereoBuffer b;
        std::string error;
        ASSERT_TRUE(tools::Synthesise(r, &b, &error)) << error;
        // Stops here on a short buffer, since the checks below read the first and last samples and
        // the first 44. The click, 0.02 s, makes 882 frames.
        ASSERT_GT(b.Frames(), 400u) << text;
        // 0.708 is 10^(-3/20), or -3 dBFS. The 0.005 s fade covers about 220 samples, so 44
        // samples in, a straight ramp stands near 0.2, under the quarter allowed below.
        tools::Finish(&b, 0.708, 0.005, false);
        EXPECT_NEAR(Peak(b), 0.708, 1e-3) << text;
        EXPECT_EQ(b.left.front(), 0.0f);
        EXPECT_EQ(b.right.back(), 0.0f);
        // Within the first millisecond the fade keeps the level low.
        for (size_t i = 0; i < 44; ++i)
            EXPECT_LT(std::fabs(b.left[i]), 0.708f * 0.25f) << text << " at " << i;
    }
}

TEST(Synth, MusicLoopsOnTheBarLine)
{
    tools::Recipe r;
    ASSERT_TRUE(r.Parse("kind = music\nloop = yes\nbpm = 90\nbars = 2\nchords = D3 B2m\nscale = D5 E5 A5\n", nullptr));
    tools::StereoBuffer b;
    std::string error;
    ASSERT_TRUE(tools::Synthesise(r, &b, &error)) << error;
    // A bar is four beats: 4 * 60 / 90 s at 44100 Hz is 117600 frames, so two bars make 235200.
    // The bar is rounded before it is multiplied, which keeps every bar on a whole frame.
    EXPECT_EQ(b.Frames(), 2u * size_t(4 * 60.0 / 90 * tools::kSampleRate + 0.5));
    tools::Finish(&b, 0.708, 0.005, true);
    // No fade on a loop; the end runs smoothly into the start.
    EXPECT_NE(b.left.front(), 0.0f);
    // In a loop the last sample is followed by the first, so a large step between them would be
    // heard as a click.
    EXPECT_LT(std::fabs(b.left.back() - b.left.front()), 0.05f);
}

TEST(Synth, APeakInDecibelsAndASilentMarker)
{
    // The recipe gives its peak in decibels and gets back a linear level: -15 becomes 10^(-15/20)
    // = 0.178. Without the key it is 0.708; 0 dB is still accepted, 3 and -61 are not.
    struct Case {
        const char* text;
        bool ok;
        double peak;
    } cases[] = {
        {"kind = whoosh\n", true, 0.708}, {"kind = whoosh\npeak = -15\n", true, 0.178},
        {"kind = whoosh\npeak = 0\n", true, 1.0}, {"kind = whoosh\npeak = 3\n", false, 0},
        {"kind = whoosh\npeak = -61\n", false, 0},
    };
    for (const Case& c : cases) {
        tools::Recipe r;
        ASSERT_TRUE(r.Parse(c.text, nullptr));
        double peak = -1;
        std::string error;
        EXPECT_EQ(tools::RecipePeak(r, &peak, &error), c.ok) << c.text;
        if (c.ok)
            EXPECT_NEAR(peak, c.peak, 1e-3) << c.text;
        else
            EXPECT_FALSE(error.empty()) << c.text;
    }
    // A silence stays silent whatever peak it is finished to.
    tools::Recipe r;
    ASSERT_TRUE(r.Parse("kind = silence\nlength = 0.02\n", nullptr));
    tools::StereoBuffer b;
    std::string error;
    ASSERT_TRUE(tools::Synthesise(r, &b, &error)) << error;
    EXPECT_EQ(b.Frames(), 882u);
    tools::Finish(&b, 0.708, 0.005, false);
    EXPECT_EQ(Peak(b), 0.0f);
}

TEST(Synth, RefusesBadRecipes)
{
    // These all parse, because Parse does not judge the values; it is Synthesise that must refuse
    // them and say why.
    const char* bad[] = {"kind = banjo\n", "kind = chime\nnotes = Q9\n", "kind = chime\n",
                         "kind = music\nchords = D3\n", "kind = click\nlength = long\n"};
    for (const char* text : bad) {
        tools::Recipe r;
        ASSERT_TRUE(r.Parse(text, nullptr));
        tools::StereoBuffer b;
        std::string error;
        EXPECT_FALSE(tools::Synthesise(r, &b, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(VorbisEncode, MakesAnOggStream)
{
    // A tenth of a second of stereo: 8820 interleaved samples, or 4410 frames.
    std::vector<short> pcm(44100 * 2 / 10);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = short(8000 * std::sin(i * 0.05));
    const std::string ogg = tools::EncodeVorbis(pcm, 2, 44100, 0.4f);
    ASSERT_GT(ogg.size(), 100u);
    EXPECT_EQ(ogg.substr(0, 4), "OggS");
    // An Ogg stream carries a serial number, so one drawn from the clock or at random would break
    // this.
    EXPECT_EQ(tools::EncodeVorbis(pcm, 2, 44100, 0.4f), ogg);  // the same input, the same file
    EXPECT_TRUE(tools::EncodeVorbis(pcm, 0, 44100, 0.4f).empty());
}

}  // namespace
