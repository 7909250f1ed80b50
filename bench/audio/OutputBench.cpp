// The output's real-time budget: one 20 ms tick (3528 bytes through the
// master reader, as the output player asks for them) with 64 resource
// players over an Ogg Vorbis resource, streamed or preloaded; the counter
// "pct_of_20ms" is the time per tick as a percentage of 20 ms.  Beside it,
// libvorbis alone decoding the same frames (64 streams of 882 frames), the
// floor of the streamed tick, and the two in one run with their ratio.
// And the time VelaEvent takes while the output timer ticks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "audio/Lock.h"
#include "audio/MixSound.h"
#include "audio/MixSoundSystem.h"
#include "audio/MixTime.h"
#include "audio/Persist.h"
#include "audio/VelWriter.h"
#include "audio/VelaAPI.h"
#include "audio/WaveSourceReader.h"
#include "audio/WhorlSoundSystem.h"
#include "platform/dsound/DSoundManualClock.h"
// The test signal encoder is shared with the audio tests.
#include "tests/audio/OggTestSupport.cpp"

namespace {

constexpr uint32_t kTickBytes = 3528;

// A data folder with "Bench.VEL": a 4 s tone "sfx/tone.ogg" and a loop box
// "Hit" that plays it.  Removed by the destructor.
class BenchFolder {
public:
    BenchFolder() {
        char templ[] = "/tmp/kx-outputbench-XXXXXX";
        if (!mkdtemp(templ)) std::abort();
        path = templ;
        const std::string ogg = audiotest::EncodeVorbis(audiotest::StereoSines(4 * 44100, 3000.0), 2, 44100, 0.4f);
        const std::string xml =
            "<Project>"
            "<Patch><PropertySet><Name>Tone</Name><PlayerType>SampleResource</PlayerType>"
            "<Url>sfx/tone.ogg</Url></PropertySet></Patch>"
            "<Patch><PropertySet><Name>Hit</Name><PlayerType>LoopBox</PlayerType>"
            "<ResourceName>Tone</ResourceName></PropertySet></Patch>"
            "</Project>";
        if (!Whorl::WriteVelContainer(path + "/Bench.VEL", {{"Bench.xml", xml}, {"sfx/tone.ogg", ogg}}, false,
                                      nullptr))
            std::abort();
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

void Tick64Voices(benchmark::State& state) {
    const bool stream = state.range(0) != 0;
    BenchFolder folder;
    Whorl::cPersist::Init(folder.path.c_str());
    WhorlMix::cWhorlSoundSystem::Init();
    {
        std::vector<std::unique_ptr<WhorlMix::cSound>> voices;
        for (int i = 0; i < 64; ++i) voices.push_back(std::make_unique<WhorlMix::cSound>("sfx/tone.ogg", stream));
        auto restart = [&] {
            for (auto& v : voices) {
                if (v->IsPlaying()) continue;
                v->PreparePlay();
                v->SetPosition(0);  // from the start again (a play "now" does not rewind)
                v->Play(-1);
            }
        };
        restart();
        WhorlMix::cWaveSourceReader master(WhorlMix::cWhorlSoundSystem::Get()->MasterBus(), WhorlMix::kOutputFormat);
        std::vector<uint8_t> out(kTickBytes);
        double seconds = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            {
                Whorl::cAutoCriticalSection lock(&Whorl::EngineLock());
                uint32_t got = 0;
                master.Read(out.data(), kTickBytes, &got);
            }
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(out.data());
            state.PauseTiming();
            restart();  // voices that reached the end of the tone start again
            state.ResumeTiming();
        }
        state.counters["pct_of_20ms"] =
            state.iterations() ? 100.0 * seconds / static_cast<double>(state.iterations()) / 0.020 : 0.0;
    }
    WhorlMix::cWhorlSoundSystem::Shutdown();
    Whorl::cPersist::Shutdown();
}
BENCHMARK(Tick64Voices)->ArgName("streamed")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One Ogg stream in memory read through vorbisfile's callbacks, as the
// engine opens its streams (read only: not seekable).
struct MemoryVorbis {
    const std::string* data = nullptr;
    size_t position = 0;
    OggVorbis_File file{};
    bool open = false;

    static size_t ReadCallback(void* ptr, size_t size, size_t count, void* source) {
        auto* self = static_cast<MemoryVorbis*>(source);
        size_t n = std::min(size * count, self->data->size() - self->position);
        std::memcpy(ptr, self->data->data() + self->position, n);
        self->position += n;
        return n;
    }
    void Open() {
        if (open) ov_clear(&file);
        position = 0;
        const ov_callbacks callbacks = {ReadCallback, nullptr, nullptr, nullptr};
        open = ov_open_callbacks(this, &file, nullptr, 0, callbacks) == 0;
        if (!open) std::abort();
    }
    ~MemoryVorbis() {
        if (open) ov_clear(&file);
    }
};

void VorbisDecode64Voices(benchmark::State& state) {
    const std::string ogg = audiotest::EncodeVorbis(audiotest::StereoSines(4 * 44100, 3000.0), 2, 44100, 0.4f);
    std::vector<MemoryVorbis> voices(64);
    for (auto& v : voices) {
        v.data = &ogg;
        v.Open();
    }
    std::vector<char> out(kTickBytes);
    for (auto _ : state) {
        bool ended = false;
        for (auto& v : voices) {
            uint32_t produced = 0;
            int bitstream = 0;
            while (produced < kTickBytes) {
                long got = ov_read(&v.file, out.data() + produced, static_cast<int>(kTickBytes - produced), 0, 2, 1,
                                   &bitstream);
                if (got <= 0) break;
                produced += static_cast<uint32_t>(got);
            }
            if (produced < kTickBytes) ended = true;
            benchmark::DoNotOptimize(out.data());
        }
        if (ended) {
            state.PauseTiming();
            for (auto& v : voices) v.Open();  // the tone starts again, as the voices above do
            state.ResumeTiming();
        }
    }
}
BENCHMARK(VorbisDecode64Voices)->Unit(benchmark::kMicrosecond);

// The streamed tick against its floor in the same run: each iteration
// renders one 20 ms tick of 64 streamed voices and decodes the same frames
// of 64 streams with libvorbisfile alone; "ratio_to_decoding" is the first
// time over the second (goal: at most "goal"), both in thread CPU time.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void StreamedVoicesAgainstDecoding(benchmark::State& state) {
    BenchFolder folder;
    Whorl::cPersist::Init(folder.path.c_str());
    WhorlMix::cWhorlSoundSystem::Init();
    const std::string ogg = audiotest::EncodeVorbis(audiotest::StereoSines(4 * 44100, 3000.0), 2, 44100, 0.4f);
    double engine = 0, decoding = 0;
    {
        std::vector<std::unique_ptr<WhorlMix::cSound>> voices;
        for (int i = 0; i < 64; ++i) voices.push_back(std::make_unique<WhorlMix::cSound>("sfx/tone.ogg", true));
        auto restart = [&] {
            for (auto& v : voices) {
                if (v->IsPlaying()) continue;
                v->PreparePlay();
                v->SetPosition(0);
                v->Play(-1);
            }
        };
        restart();
        std::vector<MemoryVorbis> streams(64);
        for (auto& v : streams) {
            v.data = &ogg;
            v.Open();
        }
        WhorlMix::cWaveSourceReader master(WhorlMix::cWhorlSoundSystem::Get()->MasterBus(), WhorlMix::kOutputFormat);
        std::vector<uint8_t> out(kTickBytes);
        std::vector<char> pcm(kTickBytes);
        for (auto _ : state) {
            double t0 = ThreadSeconds();
            {
                Whorl::cAutoCriticalSection lock(&Whorl::EngineLock());
                uint32_t got = 0;
                master.Read(out.data(), kTickBytes, &got);
            }
            double t1 = ThreadSeconds();
            bool ended = false;
            for (auto& v : streams) {
                uint32_t produced = 0;
                int bitstream = 0;
                while (produced < kTickBytes) {
                    long got = ov_read(&v.file, pcm.data() + produced, static_cast<int>(kTickBytes - produced), 0, 2,
                                       1, &bitstream);
                    if (got <= 0) break;
                    produced += static_cast<uint32_t>(got);
                }
                if (produced < kTickBytes) ended = true;
                benchmark::DoNotOptimize(pcm.data());
            }
            const double t2 = ThreadSeconds();
            engine += t1 - t0;
            decoding += t2 - t1;
            benchmark::DoNotOptimize(out.data());
            state.PauseTiming();
            restart();
            if (ended)
                for (auto& v : streams) v.Open();
            state.ResumeTiming();
        }
    }
    const double n = state.iterations() ? double(state.iterations()) : 1.0;
    state.counters["engine_us"] = 1e6 * engine / n;
    state.counters["decoding_us"] = 1e6 * decoding / n;
    state.counters["ratio_to_decoding"] = decoding > 0 ? engine / decoding : 0.0;
    state.counters["goal"] = 1.1;
    WhorlMix::cWhorlSoundSystem::Shutdown();
    Whorl::cPersist::Shutdown();
}
BENCHMARK(StreamedVoicesAgainstDecoding)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// VelaEvent while the library's own 20 ms timer renders on the manual
// clock (no audio hardware needed); each event restarts the loop box.
void EventLatencyWhileTicking(benchmark::State& state) {
    BenchFolder folder;
    dsound::SetManualClock(true);
    VelaInit(folder.path.c_str(), nullptr);
    if (!Whorl::VelaIsInitialised()) {
        state.SkipWithError("no output");
    } else {
        int n = 0;
        for (auto _ : state) {
            VelaEvent("Hit");
            if (++n % 16 == 0) {
                state.PauseTiming();
                dsound::AdvanceManualClock(nullptr, kTickBytes);  // let the ticks render
                state.ResumeTiming();
            }
        }
    }
    VelaShutdown();
    dsound::SetManualClock(false);
}
BENCHMARK(EventLatencyWhileTicking)->Unit(benchmark::kMicrosecond);

}  // namespace
