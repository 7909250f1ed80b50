/*
 * Turns a recipe into stereo samples by adding sines or filtering seeded noise, then levels them
 * and converts them to 16 bits. Synthesise picks the renderer by the recipe's kind; each renderer
 * sizes the buffer first and then writes or adds into it. Finish is meant to run after that, since
 * it measures the loudest sample of the whole sound, and ToPcm16 comes last. RecipePeak supplies
 * the level that Finish takes. When rendering fails, the buffer may hold part of a sound, so the
 * result must be checked before it is used.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small deterministic noise source, so a recipe always gives the same file.
class Noise {
public:
    // Zero would stay zero through every shift and xor in Next, so it is replaced by 1.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 and taking 1 off maps the 32-bit state to about -1 to 1; a state of
        // 2^31 gives 0.
        return float(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

// A two-pole band-pass (the constant-peak form of the usual biquad).
class BandPass {
public:
    // Changes only the coefficients and keeps the past samples, so Whoosh can move the centre in
    // mid-sound without restarting the filter. The centre is held between 20 Hz and 19845 Hz,
    // below half the sample rate. The middle input coefficient of this form is zero, which is why
    // there is no b1_.
    void Set(double centre, double q)
    {
        const double w = 2 * kPi * std::clamp(centre, 20.0, kSampleRate * 0.45) / kSampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    float Run(float x)
    {
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return float(y);
    }

private:
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

size_t FramesOf(double seconds)
{
    // The limits give 44 to 2646000 frames, so a buffer sized through here is never empty and
    // never longer than kMaxSeconds.
    return size_t(std::clamp(seconds, 0.001, kMaxSeconds) * kSampleRate);
}

// A bell-like tone: partials 1, 2.4 and 3.9 x f, each decaying faster than
// the one below, added into the buffer at `start` (wrapping when `wrap`).
void AddBell(StereoBuffer* b, size_t start, double f, double amplitude, double decay, double pan, bool wrap)
{
    static const double kPartials[][2] = {{1.0, 1.0}, {2.4, 0.45}, {3.9, 0.2}};
    // After five decay times the lowest partial is down to e^-5, under 1 % of its start, and the
    // higher ones lower still. A decay of 0.5 s gives 110250 frames.
    const size_t frames = FramesOf(decay * 5);
    const double attack = 0.004 * kSampleRate;
    for (size_t i = 0; i < frames; ++i) {
        size_t at = start + i;
        if (at >= b->Frames()) {
            if (!wrap)
                break;
            // The tail goes on from the start of the buffer, where it would sound when the loop
            // repeats. The remainder also copes with a tail longer than the whole buffer.
            at %= b->Frames();
        }
        const double t = double(i) / kSampleRate;
        double v = 0;
        for (const auto& p : kPartials)
            v += p[1] * std::exp(-t * p[0] / decay) * std::sin(2 * kPi * f * p[0] * t);
        // Rises from zero over the first 4 ms (about 176 frames), so the bell does not start with
        // a click.
        v *= amplitude * std::min(1.0, i / attack);
        // Added, not assigned, because bells overlap. A pan of -0.3 gives 1.3 on the left and 0.7
        // on the right.
        b->left[at] += float(v * (1 - pan) );
        b->right[at] += float(v * (1 + pan));
    }
}

bool Click(const Recipe& r, StereoBuffer* b)
{
    b->Resize(FramesOf(r.Number("length", 0.025)));
    // Both channels draw from this one source in turn, so they get different noise, while the same
    // seed repeats the same sound.
    Noise noise(uint32_t(r.Int("seed", 7)));
    BandPass left, right;
    const double centre = r.Number("band", 3000);
    left.Set(centre, r.Number("q", 2.0));
    right.Set(centre * 1.03, r.Number("q", 2.0));
    // Turned into frames: 0.006 s is about 265 frames, after which the envelope is down to 1/e.
    const double decay = r.Number("decay", 0.006) * kSampleRate;
    for (size_t i = 0; i < b->Frames(); ++i) {
        const float env = float(std::exp(-double(i) / decay));
        b->left[i] = left.Run(noise.Next()) * env;
        b->right[i] = right.Run(noise.Next()) * env;
    }
    return true;
}

bool Chime(const Recipe& r, StereoBuffer* b, std::string* error)
{
    const std::vector<std::string> notes = r.Words("notes");
    const double step = r.Number("step", 0.09);
    const double decay = r.Number("decay", 0.5);
    // The default length leaves three decay times after the last step: three notes at 0.09 and 0.5
    // s give 0.27 + 1.5 = 1.77 s. AddBell cuts off what runs past the end.
    b->Resize(FramesOf(r.Number("length", step * double(notes.size()) + decay * 3)));
    for (size_t n = 0; n < notes.size(); ++n) {
        const double f = NoteFrequency(notes[n]);
        if (f <= 0) {
            *error = "\"" + notes[n] + "\" is not a note";
            return false;
        }
        // Spreads the notes from left to right, three of them at -0.3, 0 and 0.3. A single note
        // stays in the middle, which also avoids dividing by zero.
        const double pan = notes.size() > 1 ? -0.3 + 0.6 * double(n) / double(notes.size() - 1) : 0.0;
        AddBell(b, FramesOf(step * double(n)), f, 1.0, decay, pan, false);
    }
    if (notes.empty()) {
        *error = "a chime needs notes";
        return false;
    }
    return true;
}

bool Whoosh(const Recipe& r, StereoBuffer* b)
{
    b->Resize(FramesOf(r.Number("length", 0.45)));
    Noise noise(uint32_t(r.Int("seed", 11)));
    BandPass left, right;
    const double from = r.Number("from", 300), to = r.Number("to", 2500);
    // A looping wash (a location's background) holds its level and sweeps up
    // and back, so the loop neither pulses nor jumps at its seam.
    const bool loops = r.Text("loop") == "yes";
    const size_t n = b->Frames();
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / double(n);
        const double sweep = loops ? std::sin(kPi * t) : t;
        // Moves by equal ratios, not equal steps in Hz: halfway from 300 to 2500 without a loop is
        // about 866 Hz.
        const double centre = from * std::pow(to / from, sweep);
        // Working out the coefficients takes a sine and a cosine, so it is done once in 32 frames.
        // Frame 0 is included, because an unset filter gives only silence.
        if (i % 32 == 0) {
            left.Set(centre, 1.2);
            right.Set(centre * 1.1, 1.2);
        }
        if (loops) {
            b->left[i] = float(left.Run(noise.Next()));
            b->right[i] = float(right.Run(noise.Next()));
            continue;
        }
        // Swells in and out, and pans across as it passes.
        const double env = std::sin(kPi * t) * std::sin(kPi * t);
        // The left gain falls from 1.2 to 0.2 while the right rises from 0.2 to 1.2, so their sum
        // stays 1.4.
        b->left[i] = float(left.Run(noise.Next()) * env * (1.2 - t));
        b->right[i] = float(right.Run(noise.Next()) * env * (0.2 + t));
    }
    return true;
}

bool Music(const Recipe& r, StereoBuffer* b, std::string* error)
{
    const double bpm = std::clamp(r.Number("bpm", 90), 40.0, 200.0);
    const std::vector<std::string> chords = r.Words("chords");  // one chord a bar: root names like A3
    const std::vector<std::string> scale = r.Words("scale");    // the arpeggio's notes
    if (chords.empty() || scale.empty()) {
        *error = "music needs chords and a scale";
        return false;
    }
    const double beat = 60.0 / bpm;
    const int bars = std::clamp(r.Int("bars", int(chords.size())), 1, 32);
    // Rounded to whole frames, so that every bar is equally long: 90 bpm gives 117600.
    const size_t barFrames = size_t(4 * beat * kSampleRate + 0.5);
    // Sized without FramesOf, which would cut a long piece short in silence; the test below
    // refuses it instead. At 40 bpm a bar takes 6 s, so 10 bars are the most that fit.
    b->left.assign(barFrames * size_t(bars), 0.0f);
    b->right.assign(barFrames * size_t(bars), 0.0f);
    if (b->Frames() > FramesOf(kMaxSeconds)) {
        *error = "music longer than the limit";
        return false;
    }
    for (int bar = 0; bar < bars; ++bar) {
        const double root = NoteFrequency(chords[size_t(bar) % chords.size()]);
        if (root <= 0) {
            *error = "\"" + chords[size_t(bar) % chords.size()] + "\" is not a note";
            return false;
        }
        // Pad: root, fifth and the major or minor third, swelling over the bar.
        const bool minor = chords[size_t(bar) % chords.size()].find('m') != std::string::npos;
        // Equal-tempered steps of 3 or 4, 7 and 12 semitones above the root.
        const double ratios[] = {1.0, minor ? 1.1892 : 1.2599, 1.4983, 2.0};
        const size_t start = barFrames * size_t(bar);
        for (size_t i = 0; i < barFrames; ++i) {
            const double t = double(i) / kSampleRate;
            // Zero at both ends of the bar, which hides the jump in phase where the next chord
            // starts or the loop repeats.
            const double swell = std::sin(kPi * double(i) / double(barFrames));
            double v = 0;
            for (double q : ratios)
                v += std::sin(2 * kPi * root * q * t) + 0.3 * std::sin(2 * kPi * root * q * 1.003 * t);
            v *= 0.06 * swell;
            // Added, because bells of the bar before may already ring into this one.
            b->left[start + i] += float(v);
            b->right[start + i] += float(v);
        }
        // Arpeggio: eighth notes walking the scale up and down.
        for (int e = 0; e < 8; ++e) {
            // The steps run 0 1 2 3 3 2 1 0, moved on by 3 each bar and wrapped to the scale. Bar
            // 1 with five notes plays 3 4 0 1 1 0 4 3.
            const int walk = (bar * 3 + (e < 4 ? e : 7 - e)) % int(scale.size());
            const double f = NoteFrequency(scale[size_t(walk)]);
            if (f <= 0) {
                *error = "\"" + scale[size_t(walk)] + "\" is not a note";
                return false;
            }
            // Multiplying before dividing keeps rounding from adding up over the bar. The bells
            // wrap, so those of the last bar ring on into the first.
            AddBell(b, start + size_t(e) * barFrames / 8, f, 0.35, 0.35, (e % 2) ? 0.25 : -0.25, true);
        }
    }
    return true;
}

}  // namespace

double NoteFrequency(const std::string& name)
{
    static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2)
        return 0;
    const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G')
        return 0;
    int semi = kSemis[letter - 'A'];
    size_t at = 1;
    if (name[at] == '#') {
        ++semi;
        ++at;
    } else if (name[at] == 'b') {
        --semi;
        ++at;
    }
    if (at >= name.size() || !std::isdigit(static_cast<unsigned char>(name[at])))
        return 0;
    const int octave = name[at] - '0';
    ++at;
    // The octave is a single digit, so "A10" is refused. The "m" leaves the frequency alone; Music
    // reads it to choose the third.
    if (at < name.size() && name.substr(at) != "m")  // "m" marks a minor chord
        return 0;
    // A4 gives 12 * 5 + 9 = 69, the reference below, and C#5 gives 73, about 554 Hz. Cb4 gives 59,
    // the same as B3.
    const int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

bool Synthesise(const Recipe& recipe, StereoBuffer* out, std::string* error)
{
    const std::string kind = recipe.Text("kind");
    bool ok = false;
    if (kind == "click")
        ok = Click(recipe, out);
    else if (kind == "chime" || kind == "sting")  // a sting is a chime of a rising or falling figure
        ok = Chime(recipe, out, error);
    else if (kind == "whoosh")
        ok = Whoosh(recipe, out);
    else if (kind == "music")
        ok = Music(recipe, out, error);
    else if (kind == "silence") {  // a marker sound that is heard as nothing
        out->Resize(FramesOf(recipe.Number("length", 0.02)));
        ok = true;
    }
    else
        *error = "unknown kind \"" + kind + "\"";
    // Asked once the renderer has read its values, so a sound that rendered can still be refused.
    // Only the first problem is passed on.
    if (ok && !recipe.Problems().empty()) {
        *error = recipe.Problems().front();
        return false;
    }
    return ok;
}

void Finish(StereoBuffer* b, double peak, double fadeSeconds, bool loops)
{
    // Fades first, so the level is set on what is heard.
    const size_t fade = loops ? 0 : std::min(b->Frames() / 2, size_t(fadeSeconds * kSampleRate));
    for (size_t i = 0; i < fade; ++i) {
        const float g = float(i) / float(fade);
        b->left[i] *= g;
        b->right[i] *= g;
        b->left[b->Frames() - 1 - i] *= g;
        b->right[b->Frames() - 1 - i] *= g;
    }
    float top = 0;
    for (size_t i = 0; i < b->Frames(); ++i)
        top = std::max({top, std::fabs(b->left[i]), std::fabs(b->right[i])});
    // One gain for both channels keeps the balance between them. A silent buffer gets 0 instead of
    // a division by zero.
    const float gain = top > 0 ? float(peak) / top : 0.0f;
    for (size_t i = 0; i < b->Frames(); ++i) {
        b->left[i] *= gain;
        b->right[i] *= gain;
    }
}

bool RecipePeak(const Recipe& recipe, double* peak, std::string* error)
{
    const double db = recipe.Number("peak", -3.0);
    // Written as a negation so that a NaN, which fails both comparisons, is refused too.
    if (!(db <= 0.0 && db >= -60.0)) {
        *error = "the peak must lie between -60 and 0 dBFS";
        return false;
    }
    *peak = std::pow(10.0, db / 20.0);
    return true;
}

std::vector<short> ToPcm16(const StereoBuffer& b)
{
    std::vector<short> pcm(b.Frames() * 2);
    for (size_t i = 0; i < b.Frames(); ++i) {
        // Clamped before scaling, so the result fits a short: 1 gives 32767 and -1 gives -32767.
        pcm[2 * i] = short(std::lround(std::clamp(b.left[i], -1.0f, 1.0f) * 32767.0f));
        pcm[2 * i + 1] = short(std::lround(std::clamp(b.right[i], -1.0f, 1.0f) * 32767.0f));
    }
    return pcm;
}

}  // namespace tools
