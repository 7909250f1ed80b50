// soundgen: renders a sound recipe into an Ogg Vorbis file.
//
//   soundgen RECIPE.snd OUTPUT.ogg
//
// Recipes are "key = value" lines; "kind" picks the synthesiser (click,
// chime, sting, whoosh, music) and "loop = yes" marks a loop, which is
// rendered wrapped round so it repeats without a seam.  Every sound is
// 44.1 kHz stereo at Vorbis quality 0.4 with its peak at "peak" dBFS
// (-3 unless the recipe says; at most 0); kind "silence" is a quiet marker.
#include <cstdio>
#include <string>

#include "tools/common/ToolFiles.h"
#include "tools/soundgen/Synth.h"
#include "tools/soundgen/VorbisEncode.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen RECIPE.snd OUTPUT.ogg\n");
        return 2;
    }
    tools::Recipe recipe;
    std::string error;
    if (!recipe.Load(argv[1], &error)) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    tools::StereoBuffer buffer;
    if (!tools::Synthesise(recipe, &buffer, &error)) {
        std::fprintf(stderr, "soundgen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const bool loops = recipe.Text("loop") == "yes";
    double peak = 0;
    if (!tools::RecipePeak(recipe, &peak, &error)) {
        std::fprintf(stderr, "soundgen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    tools::Finish(&buffer, peak, 0.005, loops);
    const std::string ogg = tools::EncodeVorbis(tools::ToPcm16(buffer), tools::kChannels, tools::kSampleRate, 0.4f);
    if (ogg.empty()) {
        std::fprintf(stderr, "soundgen: the encoder failed on %s\n", argv[1]);
        return 1;
    }
    if (!tools::WriteFileReplacing(argv[2], ogg, &error)) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
