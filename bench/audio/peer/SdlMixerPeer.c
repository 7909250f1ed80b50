/* The mixing peer of the audio benchmark: SDL2_mixer playing VOICES looping
 * chunks of the same stereo 16-bit tone at half volume on SDL's dummy output
 * for SECONDS, as a game on SDL_mixer would.  It prints the process's CPU
 * time per 20 ms of mixed output:
 *
 *   bench_audio_sdlmixer_peer VOICES SECONDS
 *   cpu_us_per_20ms=<microseconds> blocks=<20 ms blocks mixed>
 *
 * The benchmark runs it with 64 voices and with none; the difference is the
 * mixing's own cost, net of the output's idle. */
#include <SDL.h>
#include <SDL_mixer.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static volatile unsigned long long g_mixedBytes = 0;

static void CountMixed(void* user, Uint8* stream, int len) {
    (void)user;
    (void)stream;
    g_mixedBytes += (unsigned long long)len;
}

static double CpuSeconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: bench_audio_sdlmixer_peer VOICES SECONDS\n");
        return 2;
    }
    const int voices = atoi(argv[1]);
    const double seconds = atof(argv[2]);
    if (voices < 0 || voices > 256 || !(seconds > 0.0 && seconds <= 60.0)) {
        fprintf(stderr, "bench_audio_sdlmixer_peer: 0 to 256 voices, 0 to 60 seconds\n");
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "bench_audio_sdlmixer_peer: %s\n", SDL_GetError());
        return 1;
    }
    /* 1024 frames a callback: SDL_mixer's usual size, near the engine's 20 ms. */
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        fprintf(stderr, "bench_audio_sdlmixer_peer: %s\n", Mix_GetError());
        return 1;
    }
    const int frames = 44100;
    Sint16* tone = (Sint16*)malloc((size_t)frames * 4);
    if (!tone) return 1;
    for (int i = 0; i < frames * 2; ++i) tone[i] = (Sint16)(3000.0 * sin(0.01 * (double)i));
    Mix_Chunk* chunk = Mix_QuickLoad_RAW((Uint8*)tone, (Uint32)frames * 4);
    if (!chunk) return 1;
    Mix_AllocateChannels(voices > 0 ? voices : 1);
    Mix_SetPostMix(CountMixed, NULL);
    for (int v = 0; v < voices; ++v) {
        Mix_Volume(v, MIX_MAX_VOLUME / 2);
        Mix_PlayChannel(v, chunk, -1);
    }
    SDL_Delay(200); /* the output settles */
    const unsigned long long bytesBefore = g_mixedBytes;
    const double cpuBefore = CpuSeconds();
    SDL_Delay((Uint32)(seconds * 1000.0));
    const double cpu = CpuSeconds() - cpuBefore;
    const double blocks = (double)(g_mixedBytes - bytesBefore) / 3528.0;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_FreeChunk(chunk);
    free(tone);
    SDL_Quit();
    if (blocks < 1.0) {
        fprintf(stderr, "bench_audio_sdlmixer_peer: the output mixed nothing\n");
        return 1;
    }
    printf("cpu_us_per_20ms=%.3f blocks=%.0f\n", cpu * 1e6 / blocks, blocks);
    return 0;
}
