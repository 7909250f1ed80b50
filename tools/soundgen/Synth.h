// The sound synthesiser of the sample content: clicks of band-passed noise,
// chimes of decaying sine partials, whooshes through a moving band-pass,
// three-note stings and looping music (a pad chord progression with an
// arpeggio on top).  Output is 44.1 kHz stereo in floats; Finish scales the
// peak to about -3 dBFS and fades both ends (5 ms) so nothing clicks.
#pragma once

#include <string>
#include <vector>

#include "tools/common/Recipe.h"

namespace tools {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
// Longest sound a recipe may ask for.
constexpr double kMaxSeconds = 60.0;

struct StereoBuffer {
    std::vector<float> left, right;
    size_t Frames() const { return left.size(); }
    void Resize(size_t frames)
    {
        left.assign(frames, 0.0f);
        right.assign(frames, 0.0f);
    }
};

// The frequency of a note name such as "A4" or "C#5" (equal temperament,
// A4 = 440 Hz); 0 for a name that is not a note.
double NoteFrequency(const std::string& name);

// Renders a recipe ("kind" = click, chime, whoosh, sting or music).  False
// (with a reason) for an unknown kind or values out of range.
bool Synthesise(const Recipe& recipe, StereoBuffer* out, std::string* error);

// Peak to `peak` of full scale; fades of `fadeSeconds` at both ends unless
// the sound loops (a loop is rendered wrapped round, so it needs none).
void Finish(StereoBuffer* buffer, double peak, double fadeSeconds, bool loops);

// The peak a recipe asks for, as a share of full scale: its "peak" in dBFS,
// -3 unless given; false (with a message) outside -60 to 0 dBFS.
bool RecipePeak(const Recipe& recipe, double* peak, std::string* error);

// Interleaved 16-bit samples.
std::vector<short> ToPcm16(const StereoBuffer& buffer);

}  // namespace tools
