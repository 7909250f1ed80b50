// One 20 ms output block (882 frames) rendered offline through the master
// reader with 8, 32 and 64 playing voices over preloaded 16-bit PCM.  The
// counter "pct_of_20ms" is the render time per block as a percentage of 20 ms.
// Beside it, 64 such voices against SDL2_mixer's peer program in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <memory>
#include <vector>

#include "audio/MixSoundSystem.h"
#include "audio/MixTime.h"
#include "audio/ReaderBuffer.h"
#include "audio/ReaderPlayer.h"
#include "audio/WaveSourceReader.h"

namespace {

constexpr uint32_t kBlockFrames = 882;

// Stereo PCM decoded once into a preloaded buffer that loops, as the game's
// preloaded sounds are: the mixer reads the buffer's memory.
class PreloadedLoop {
public:
    explicit PreloadedLoop(size_t frames) : m_source(frames), m_buffer(&m_source, &m_source) {
        m_buffer.Open();
        m_buffer.FillUpTo(static_cast<uint32_t>(frames * 4));
        m_buffer.SetLoop(0, -1, true);
    }
    Whorl::cIReader* Reader() { return &m_buffer; }
    const Whorl::cIWaveFormatHolder* Format() const { return &m_source; }

private:
    class Pcm : public Whorl::cIReader, public Whorl::cWaveFormatHolder {
    public:
        explicit Pcm(size_t frames) : m_samples(frames * 2) {
            for (size_t i = 0; i < m_samples.size(); ++i)
                m_samples[i] = static_cast<int16_t>(3000.0 * std::sin(0.01 * static_cast<double>(i)));
            SetWaveFormat(Whorl::MakeWaveFormat(2, 44100, 16, Whorl::kWaveFormatPcm));
        }
        int32_t Open() override {
            m_position = 0;
            return 0;
        }
        int32_t Close() override { return 0; }
        int32_t Read(void* buffer, uint32_t count, uint32_t* got) override {
            const size_t bytes = m_samples.size() * 2;
            const size_t n = std::min<size_t>(count, bytes - m_position);
            std::memcpy(buffer, reinterpret_cast<const uint8_t*>(m_samples.data()) + m_position, n);
            m_position += n;
            *got = static_cast<uint32_t>(n);
            return 0;
        }

    private:
        std::vector<int16_t> m_samples;
        size_t m_position = 0;
    };
    Pcm m_source;
    Whorl::cSoundReaderBuffer m_buffer;
};

void RenderBlock(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    WhorlMix::cWhorlSoundSystem::Init();
    {
        std::vector<std::unique_ptr<PreloadedLoop>> sources;
        std::vector<std::unique_ptr<WhorlMix::cReaderPlayer>> players;
        for (int i = 0; i < voices; ++i) {
            sources.push_back(std::make_unique<PreloadedLoop>(44100 + 97 * i));
            players.push_back(std::make_unique<WhorlMix::cReaderPlayer>(WhorlMix::kMasterFormat, false));
            players.back()->SetReader(sources.back()->Reader(), sources.back()->Format());
            players.back()->SetVolume(0.5f);
            players.back()->SetPan(static_cast<float>(i % 5) / 4.0f);
            players.back()->Play(static_cast<int64_t>(Whorl::GetGlobalMixTime()));
        }
        WhorlMix::cWaveSourceReader master(WhorlMix::cWhorlSoundSystem::Get()->MasterBus(), WhorlMix::kOutputFormat);
        std::vector<int16_t> out(kBlockFrames * 2);
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            uint32_t got = 0;
            master.Read(out.data(), kBlockFrames * 4, &got);
            benchmark::DoNotOptimize(out.data());
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // Wall time per block as a share (percent) of the block's 20 ms.
        state.counters["pct_of_20ms"] =
            state.iterations() ? 100.0 * elapsed.count() / static_cast<double>(state.iterations()) / 0.020 : 0.0;
        players.clear();
    }
    WhorlMix::cWhorlSoundSystem::Shutdown();
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

#ifdef KX_SDLMIXER_PEER
// The peer's CPU microseconds per 20 ms with `voices` looping chunks; a
// negative value when it did not run.
double PeerMicroseconds(int voices, double seconds) {
    const std::string command =
        std::string(KX_SDLMIXER_PEER) + " " + std::to_string(voices) + " " + std::to_string(seconds);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1.0;
    double us = -1.0, blocks = 0;
    if (std::fscanf(pipe, "cpu_us_per_20ms=%lf blocks=%lf", &us, &blocks) != 2) us = -1.0;
    const int status = ::pclose(pipe);
    return status == 0 ? us : -1.0;
}
#endif

// 64 preloaded looping voices at half volume mixed into 20 ms blocks (thread
// CPU time per block) beside SDL2_mixer mixing the same 64 looping chunks at
// half volume in its peer program, net of the peer's idle output (the same
// program with no voice).  Each of three rounds times the engine (the median
// of ten seconds of output, a second at a time), then the peer with its
// voices and without, so that both meet the same load on a shared machine;
// "ahead" is the median of the rounds' SDL_mixer time over the engine's
// (goal: at least "goal").
void PreloadedVoicesAgainstSdlMixer(benchmark::State& state) {
    constexpr int kVoices = 64;
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    std::vector<double> engineRounds, peerRounds, aheadRounds;
    WhorlMix::cWhorlSoundSystem::Init();
    {
        std::vector<std::unique_ptr<PreloadedLoop>> sources;
        std::vector<std::unique_ptr<WhorlMix::cReaderPlayer>> players;
        for (int i = 0; i < kVoices; ++i) {
            sources.push_back(std::make_unique<PreloadedLoop>(44100));
            players.push_back(std::make_unique<WhorlMix::cReaderPlayer>(WhorlMix::kMasterFormat, false));
            players.back()->SetReader(sources.back()->Reader(), sources.back()->Format());
            players.back()->SetVolume(0.5f);
            players.back()->Play(static_cast<int64_t>(Whorl::GetGlobalMixTime()));
        }
        WhorlMix::cWaveSourceReader master(WhorlMix::cWhorlSoundSystem::Get()->MasterBus(), WhorlMix::kOutputFormat);
        std::vector<int16_t> out(kBlockFrames * 2);
        for (auto _ : state) {
            for (int round = 0; round < 3; ++round) {
                std::vector<double> perBlock;
                for (int second = 0; second < 10; ++second) {
                    const double t0 = ThreadSeconds();
                    for (int b = 0; b < 50; ++b) {
                        uint32_t got = 0;
                        master.Read(out.data(), kBlockFrames * 4, &got);
                        benchmark::DoNotOptimize(out.data());
                    }
                    perBlock.push_back((ThreadSeconds() - t0) / 50.0);
                }
                const double ours = 1e6 * median(perBlock);
                engineRounds.push_back(ours);
#ifdef KX_SDLMIXER_PEER
                const double busy = PeerMicroseconds(kVoices, 1.5), idle = PeerMicroseconds(0, 1.5);
                if (busy < 0 || idle < 0) {
                    state.SkipWithError("the SDL_mixer peer did not run");
                    break;
                }
                peerRounds.push_back(busy - idle);
                aheadRounds.push_back(ours > 0 ? (busy - idle) / ours : 0.0);
#endif
            }
        }
        players.clear();
    }
    WhorlMix::cWhorlSoundSystem::Shutdown();
    state.counters["engine_us_per_20ms"] = median(engineRounds);
#ifdef KX_SDLMIXER_PEER
    state.counters["sdlmixer_us_per_20ms"] = median(peerRounds);
    state.counters["ahead"] = median(aheadRounds);
    state.counters["goal"] = 4.0;
#else
    state.SkipWithError("built without SDL2_mixer: no peer to compare with");
#endif
}

BENCHMARK(RenderBlock)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(PreloadedVoicesAgainstSdlMixer)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
