// The secondary buffer's ring arithmetic under the manual clock: lock
// regions, cursors, play and stop, and the fill pattern of the engine.
#include "platform/dsound/DSoundManualClock.h"
#include "platform/dsound/DirectSound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace dsound;

// Drives a software sound buffer of 32768 bytes, or 8192 four-byte frames, and compares exact
// bytes, cursors and result codes. The fixture makes a device and one secondary buffer for each
// test, and time passes only when a test advances the manual clock, so no check depends on real
// timing. Data goes in through Lock and Unlock and comes out either through a second lock of the
// whole ring or as the mixed output of the clock. Later tests cover descriptor checks, the primary
// buffer, cooperative levels and reference counts.
constexpr DWORD kSize = 32768;

// The derived fields must agree with the others: 2 channels of 16 bits make a 4-byte frame, and
// 44100 frames of 4 bytes make 176400 bytes a second. The descriptor tests start from this
// accepted format and spoil one property at a time.
WAVEFORMATEX OutputFormat()
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 2;
    f.nSamplesPerSec = 44100;
    f.wBitsPerSample = 16;
    f.nBlockAlign = 4;
    f.nAvgBytesPerSec = 176400;
    return f;
}

// The byte a test writes at ring position p: never zero at p = 0, so played
// data is told apart from the ring's initial silence.
std::uint8_t PatternByte(DWORD p)
{
    // The multiplier is odd, so the values repeat only after 256 positions, and data displaced by
    // fewer bytes than that differs at every position.
    return static_cast<std::uint8_t>(p * 7 + 3);
}

class DSoundBufferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is switched before the device is made, and TearDown switches it back after the
        // device is released, so the device lives wholly under the manual clock.
        SetManualClock(true);
        ASSERT_EQ(DirectSoundCreate8(nullptr, &ds_, nullptr), DS_OK);
        ASSERT_NE(ds_, nullptr);
        ASSERT_EQ(ds_->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
        buffer_ = MakeBuffer(kSize);
        ASSERT_NE(buffer_, nullptr);
    }

    void TearDown() override
    {
        // Buffers go before the device because each holds a reference to it; the device's count
        // reaches the expected 0 only once they are gone.
        for (IDirectSoundBuffer* b : extra_)
            b->Release();
        extra_.clear();
        if (buffer_) {
            EXPECT_EQ(buffer_->Release(), 0u);
            // Cleared so that TearDown can run again: the lock test calls it by hand between
            // cases, and the framework calls it once more at the end.
            buffer_ = nullptr;
        }
        if (ds_) {
            EXPECT_EQ(ds_->Release(), 0u);
            ds_ = nullptr;
        }
        SetManualClock(false);
    }

    // Returns null after a failed creation, with the failure recorded by EXPECT, since ASSERT
    // cannot be used in a function that returns a value. Callers check the pointer themselves.
    IDirectSoundBuffer* MakeBuffer(DWORD bytes)
    {
        WAVEFORMATEX f = OutputFormat();
        DSBUFFERDESC d{};
        d.dwSize = sizeof d;
        d.dwFlags = DSBCAPS_LOCSOFTWARE;
        d.dwBufferBytes = bytes;
        d.lpwfxFormat = &f;
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(ds_->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
        return b;
    }

    // Reads the whole ring through a lock, without changing it.
    std::vector<std::uint8_t> Ring(IDirectSoundBuffer* b)
    {
        void* p1 = nullptr;
        DWORD n1 = 0;
        EXPECT_EQ(b->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(p1), static_cast<std::uint8_t*>(p1) + n1);
        // Unlock still needs the pointer that Lock gave, but a count of zero reports that nothing
        // was written. At offset 0 the whole ring lies in the first region, so no second one is
        // passed.
        EXPECT_EQ(b->Unlock(p1, 0, nullptr, 0), DS_OK);
        return out;
    }

    void FillPattern(IDirectSoundBuffer* b)
    {
        void* p1 = nullptr;
        DWORD n1 = 0;
        ASSERT_EQ(b->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        for (DWORD i = 0; i < n1; ++i)
            static_cast<std::uint8_t*>(p1)[i] = PatternByte(i);
        ASSERT_EQ(b->Unlock(p1, n1, nullptr, 0), DS_OK);
    }

    std::vector<std::uint8_t> PlayBytes(std::size_t n)
    {
        // The 0xEE filler differs from silence, so output that the clock leaves unwritten does not
        // pass for the zeros of a quiet buffer.
        std::vector<std::uint8_t> out(n, 0xEE);
        AdvanceManualClock(out.data(), n);
        return out;
    }

    // Moves the play cursor to `pos` by playing up to it, then stops.
    void MoveCursorTo(DWORD pos)
    {
        // Playing moves the cursor on from where it stands, so this reaches `pos` only from
        // position 0 and for values below the ring size; the last assertion holds callers to that.
        ASSERT_EQ(buffer_->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        AdvanceManualClock(nullptr, pos);
        ASSERT_EQ(buffer_->Stop(), DS_OK);
        // Starting at 1 makes a call that leaves the variable untouched fail even when `pos` is 0.
        DWORD play = 1, write = 1;
        ASSERT_EQ(buffer_->GetCurrentPosition(&play, &write), DS_OK);
        ASSERT_EQ(play, pos);
    }

    DWORD PlayCursor()
    {
        // No ring position has this value, so an output that was never stored cannot look like a
        // real cursor.
        DWORD play = 0xFFFFFFFF;
        EXPECT_EQ(buffer_->GetCurrentPosition(&play, nullptr), DS_OK);
        return play;
    }

    DWORD Status()
    {
        DWORD s = 0xFFFFFFFF;
        EXPECT_EQ(buffer_->GetStatus(&s), DS_OK);
        return s;
    }

    IDirectSound8* ds_ = nullptr;
    IDirectSoundBuffer* buffer_ = nullptr;
    // Further buffers belong here as soon as they are made, so that TearDown releases them even
    // when an assertion ends the test early.
    std::vector<IDirectSoundBuffer*> extra_;
};

struct LockCase {
    const char* name;
    DWORD cursor; // play cursor before the lock
    // Has no effect with DSBLOCK_FROMWRITECURSOR: that case passes 7 and the region still begins
    // at 4096.
    DWORD offset;
    // Has no effect with DSBLOCK_ENTIREBUFFER: that case passes 0 and still gets all 32768 bytes.
    DWORD bytes;
    DWORD flags;
    // False passes null for the second region's address, and the lock then covers only the part up
    // to the ring's end.
    bool secondPointer;
    DWORD start;    // where the first region begins in the ring
    DWORD expect1;
    DWORD expect2;
};

TEST_F(DSoundBufferTest, LockGivesOneOrTwoRegionsOfExactSize)
{
    // A range past the end is split there. From 30000, 3528 bytes reach 33528: 32768 - 30000 =
    // 2768 go in the first region and the other 760 start at position 0. From 29240 the same
    // length ends exactly at 32768, so there is no second region. At 176400 bytes a second, 3528
    // bytes are 20 ms and 17640 are 100 ms.
    const LockCase cases[] = {
        {"inside", 0, 0, 3528, 0, true, 0, 3528, 0},
        {"ends at the end", 0, 29240, 3528, 0, true, 29240, 3528, 0},
        {"wraps", 0, 30000, 3528, 0, true, 30000, 2768, 760},
        {"wraps by one frame", 0, 32764, 8, 0, true, 32764, 4, 4},
        {"late tick, 100 ms", 0, 20000, 17640, 0, true, 20000, 12768, 4872},
        {"whole buffer from the middle", 0, 100, 0, DSBLOCK_ENTIREBUFFER, true, 100, 32668, 100},
        {"from the write cursor", 4096, 7, 1000, DSBLOCK_FROMWRITECURSOR, true, 4096, 1000, 0},
        {"wrap without a second pointer", 0, 30000, 3528, 0, false, 30000, 2768, 0},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a silent ring and a cursor at 0: MoveCursorTo counts from there, and the
        // check below expects zeros outside the locked regions.
        TearDown();
        SetUp();
        MoveCursorTo(c.cursor);
        void* p1 = nullptr;
        // Neither start value is a valid result, so Lock has to store a null pointer and a zero
        // size itself when there is no second region.
        void* p2 = reinterpret_cast<void*>(1);
        DWORD n1 = 0, n2 = 99;
        ASSERT_EQ(buffer_->Lock(c.offset, c.bytes, &p1, &n1, c.secondPointer ? &p2 : nullptr, &n2, c.flags),
                  DS_OK);
        EXPECT_EQ(n1, c.expect1);
        EXPECT_EQ(n2, c.expect2);
        if (c.secondPointer) {
            EXPECT_EQ(p2 == nullptr, c.expect2 == 0);
        }
        std::memset(p1, 0xA1, n1);
        // With no second region p2 is null, or still the start value when its address was not
        // passed, so it may be used only when n2 is nonzero.
        if (n2)
            std::memset(p2, 0xB2, n2);
        ASSERT_EQ(buffer_->Unlock(p1, n1, n2 ? p2 : nullptr, n2), DS_OK);

        // The first region is the ring from `start`, the second its beginning.
        const std::vector<std::uint8_t> ring = Ring(buffer_);
        // Checks the whole ring, not just the regions, so a write that strays shows too. In the
        // "wraps" case 30000 to 32767 hold 0xA1, 0 to 759 hold 0xB2 and the rest stays 0.
        for (DWORD i = 0; i < kSize; ++i) {
            std::uint8_t want = 0;
            if (i >= c.start && i < c.start + n1)
                want = 0xA1;
            else if (i < n2)
                want = 0xB2;
            ASSERT_EQ(ring[i], want) << "at " << i;
        }
    }
}

TEST_F(DSoundBufferTest, LockRefusesBadRanges)
{
    struct Case {
        const char* name;
        DWORD offset, bytes, flags;
        HRESULT want;
    };
    // Offsets run from 0 to kSize - 1, so kSize is the first one refused. DSBLOCK_ENTIREBUFFER
    // replaces the length but not the offset, which is still checked.
    const Case cases[] = {
        {"offset at the end", kSize, 4, 0, DSERR_INVALIDPARAM},
        {"no bytes", 0, 0, 0, DSERR_INVALIDPARAM},
        {"more than the buffer", 0, kSize + 4, 0, DSERR_INVALIDPARAM},
        {"whole buffer at a bad offset", kSize + 8, 0, DSBLOCK_ENTIREBUFFER, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void *p1 = nullptr, *p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        EXPECT_EQ(buffer_->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2, c.flags), c.want);
    }
    DWORD n1 = 0;
    // The first region's address is required, unlike the second's.
    EXPECT_EQ(buffer_->Lock(0, 4, nullptr, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
}

TEST_F(DSoundBufferTest, OneLockAtATimeAndUnlockChecksPointers)
{
    void* p1 = nullptr;
    DWORD n1 = 0;
    // Unlocking with no lock held is a wrong call, while wrong arguments during a lock are a bad
    // parameter; the two codes are kept apart throughout this test.
    EXPECT_EQ(buffer_->Unlock(nullptr, 0, nullptr, 0), DSERR_INVALIDCALL);
    ASSERT_EQ(buffer_->Lock(0, 16, &p1, &n1, nullptr, nullptr, 0), DS_OK);
    void* q1 = nullptr;
    DWORD m1 = 0;
    // Refused although bytes 100 to 115 do not touch the locked 0 to 15: the limit is one lock for
    // the buffer, not one for each range.
    EXPECT_EQ(buffer_->Lock(100, 16, &q1, &m1, nullptr, nullptr, 0), DSERR_INVALIDCALL);
    std::uint8_t other[16];
    EXPECT_EQ(buffer_->Unlock(other, 16, nullptr, 0), DSERR_INVALIDPARAM);
    // One byte more than the 16 that were locked. Fewer is allowed, as the short write in the next
    // test shows.
    EXPECT_EQ(buffer_->Unlock(p1, 17, nullptr, 0), DSERR_INVALIDPARAM);
    // The refused unlocks left the lock in place.
    std::memset(p1, 0x5A, n1);
    ASSERT_EQ(buffer_->Unlock(p1, n1, nullptr, 0), DS_OK);
    // Ring takes a lock of its own, so this also shows that the successful Unlock freed the
    // buffer.
    EXPECT_EQ(Ring(buffer_)[15], 0x5A);
    EXPECT_EQ(buffer_->Unlock(p1, n1, nullptr, 0), DSERR_INVALIDCALL);
}

TEST_F(DSoundBufferTest, BytesNotWrittenKeepWhatTheBufferHeld)
{
    FillPattern(buffer_);
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(buffer_->Lock(30000, 3528, &p1, &n1, &p2, &n2, 0), DS_OK);
    // A short read: the lock shows the old bytes, only 100 are overwritten.
    auto* b1 = static_cast<std::uint8_t*>(p1);
    EXPECT_EQ(b1[0], PatternByte(30000));
    EXPECT_EQ(static_cast<std::uint8_t*>(p2)[0], PatternByte(0));
    std::memset(b1, 0, 100);
    // The lock covered 2768 + 760 bytes, but the counts given here say that 100 and 0 were
    // written. The ring must then differ from the pattern only at 30000 to 30099.
    ASSERT_EQ(buffer_->Unlock(p1, 100, p2, 0), DS_OK);
    const std::vector<std::uint8_t> ring = Ring(buffer_);
    for (DWORD i = 0; i < kSize; ++i)
        ASSERT_EQ(ring[i], (i >= 30000 && i < 30100) ? 0 : PatternByte(i)) << "at " << i;
}

TEST_F(DSoundBufferTest, PlayAndStopKeepThePosition)
{
    FillPattern(buffer_);
    EXPECT_EQ(Status(), 0u);
    ASSERT_EQ(buffer_->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Status(), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    std::vector<std::uint8_t> out = PlayBytes(4000);
    for (DWORD i = 0; i < 4000; ++i)
        ASSERT_EQ(out[i], PatternByte(i)) << "at " << i;
    EXPECT_EQ(PlayCursor(), 4000u);

    ASSERT_EQ(buffer_->Stop(), DS_OK);
    EXPECT_EQ(Status(), 0u);
    // Time goes on while the buffer is stopped: 4000 bytes of silence come out and the cursor
    // stays at 4000. The next Play therefore resumes at pattern byte 4000 instead of starting
    // over.
    out = PlayBytes(4000);
    EXPECT_EQ(out, std::vector<std::uint8_t>(4000, 0)) << "a stopped buffer is silent";
    EXPECT_EQ(PlayCursor(), 4000u);

    ASSERT_EQ(buffer_->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    out = PlayBytes(4000);
    for (DWORD i = 0; i < 4000; ++i)
        ASSERT_EQ(out[i], PatternByte(4000 + i)) << "at " << i;
    EXPECT_EQ(PlayCursor(), 8000u);
}

TEST_F(DSoundBufferTest, LoopingCursorWrapsAndWriteCursorFollows)
{
    FillPattern(buffer_);
    ASSERT_EQ(buffer_->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    AdvanceManualClock(nullptr, 30000);
    const std::vector<std::uint8_t> out = PlayBytes(4000);
    for (DWORD i = 0; i < 4000; ++i)
        ASSERT_EQ(out[i], PatternByte((30000 + i) % kSize)) << "at " << i;
    DWORD play = 0, write = 0;
    ASSERT_EQ(buffer_->GetCurrentPosition(&play, &write), DS_OK);
    // 30000 + 4000 = 34000, less one lap of 32768, is 1232. Under the manual clock the write
    // cursor is expected at the same place as the play cursor.
    EXPECT_EQ(play, 1232u);
    EXPECT_EQ(write, 1232u);
    EXPECT_EQ(Status(), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
}

TEST_F(DSoundBufferTest, PlayWithoutLoopingEndsAtTheBufferEnd)
{
    FillPattern(buffer_);
    MoveCursorTo(32000);
    ASSERT_EQ(buffer_->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(Status(), DSBSTATUS_PLAYING);
    const std::vector<std::uint8_t> out = PlayBytes(4000);
    // From 32000 there are 32768 - 32000 = 768 bytes left, then silence. Reaching the end also
    // clears the playing status and returns the cursor to 0, unlike Stop, which keeps the
    // position.
    for (DWORD i = 0; i < 4000; ++i)
        ASSERT_EQ(out[i], i < 768 ? PatternByte(32000 + i) : 0) << "at " << i;
    EXPECT_EQ(Status(), 0u);
    EXPECT_EQ(PlayCursor(), 0u);
}

TEST_F(DSoundBufferTest, PlayRefusesNonZeroReservedOrPriority)
{
    EXPECT_EQ(buffer_->Play(1, 0, DSBPLAY_LOOPING), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer_->Play(0, 1, DSBPLAY_LOOPING), DSERR_INVALIDPARAM);
    // A refused Play must not have started the buffer.
    EXPECT_EQ(Status(), 0u);
}

TEST_F(DSoundBufferTest, PlayingBuffersAreMixedWithSaturation)
{
    struct Case {
        std::int16_t a, b, sum;
    };
    // Each case is one frame. Sums are clamped to the 16-bit range instead of wrapping: 20000 +
    // 20000 = 40000 gives 32767, and -32768 - 1 gives -32768.
    const Case cases[] = {{100, 200, 300}, {32767, 1, 32767}, {-32768, -1, -32768}, {-5, 5, 0}, {20000, 20000, 32767}};
    constexpr DWORD n = sizeof cases / sizeof cases[0];
    IDirectSoundBuffer* second = MakeBuffer(n * 4);
    ASSERT_NE(second, nullptr);
    extra_.push_back(second);
    IDirectSoundBuffer* first = MakeBuffer(n * 4);
    ASSERT_NE(first, nullptr);
    extra_.push_back(first);
    for (int which = 0; which < 2; ++which) {
        IDirectSoundBuffer* b = which ? second : first;
        void* p = nullptr;
        DWORD bytes = 0;
        ASSERT_EQ(b->Lock(0, 0, &p, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        for (DWORD i = 0; i < n; ++i) {
            const std::int16_t v = which ? cases[i].b : cases[i].a;
            // The right channel gets a different value, so mixed-up channels would show in the
            // left one. Taking 1 off for negative samples keeps the result in range: -32768
            // becomes 32767, where plain negation would give 32768.
            const std::int16_t frame[2] = {v, static_cast<std::int16_t>(-v - (v < 0))};
            std::memcpy(static_cast<std::uint8_t*>(p) + i * 4, frame, 4);
        }
        ASSERT_EQ(b->Unlock(p, bytes, nullptr, 0), DS_OK);
        // Both buffers start before the clock moves, so their frames line up from position 0. The
        // fixture's own buffer is not playing and adds nothing.
        ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    }
    const std::vector<std::uint8_t> out = PlayBytes(n * 4);
    for (DWORD i = 0; i < n; ++i) {
        std::int16_t left;
        std::memcpy(&left, out.data() + i * 4, 2);
        EXPECT_EQ(left, cases[i].sum) << cases[i].a << " + " << cases[i].b;
    }
}

TEST_F(DSoundBufferTest, EngineFillKeepsTheStreamContinuous)
{
    // Each tick fills from the write offset up to the play cursor, as the
    // engine's output player does, with a running byte counter; what plays
    // is that counter without a gap or repeat, one buffer length late.
    ASSERT_EQ(buffer_->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    DWORD writeOffset = 0;
    std::uint32_t counter = 0;
    std::vector<std::uint8_t> heard;
    // Each step stays below the ring size, because a full lap would bring the cursor back to the
    // write offset and look like no progress. 32764 is the largest step of whole frames that can
    // still be told apart.
    const std::size_t ticks[] = {3528, 3528, 3532, 17640, 3528, 4, 3528, 8, 28000, 3528, 32764};
    for (std::size_t advance : ticks) {
        const std::vector<std::uint8_t> out = PlayBytes(advance);
        heard.insert(heard.end(), out.begin(), out.end());
        const DWORD play = PlayCursor();
        // Adding kSize first keeps the difference positive after the play cursor has wrapped. On
        // the seventh tick the write offset is 31760 and the cursor 2520, so 2520 + 32768 - 31760
        // = 3528 bytes are free, locked as 1008 and 2520.
        DWORD free = (play + kSize - writeOffset) % kSize;
        // Equal positions mean nothing has been played since the last fill, and Lock refuses a
        // length of zero.
        if (free == 0)
            continue;
        void *p1 = nullptr, *p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        ASSERT_EQ(buffer_->Lock(writeOffset, free, &p1, &n1, &p2, &n2, 0), DS_OK);
        ASSERT_EQ(n1 + n2, free);
        // The counter is raised before it is stored, so the first byte written is 1. It lands at
        // position 0, which has just been played, and is heard one lap later; hence the i - kSize
        // + 1 below.
        for (DWORD i = 0; i < n1; ++i)
            static_cast<std::uint8_t*>(p1)[i] = static_cast<std::uint8_t>(++counter);
        for (DWORD i = 0; i < n2; ++i)
            static_cast<std::uint8_t*>(p2)[i] = static_cast<std::uint8_t>(++counter);
        ASSERT_EQ(buffer_->Unlock(p1, n1, p2, n2), DS_OK);
        writeOffset = (writeOffset + n1 + n2) % kSize;
    }
    ASSERT_GT(heard.size(), std::size_t{kSize});
    for (std::size_t i = 0; i < kSize; ++i)
        ASSERT_EQ(heard[i], 0) << "the ring starts silent, at " << i;
    for (std::size_t i = kSize; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], static_cast<std::uint8_t>(i - kSize + 1)) << "at " << i;
}

TEST_F(DSoundBufferTest, CreateSoundBufferChecksTheDescription)
{
    struct Case {
        const char* name;
        void (*change)(DSBUFFERDESC&, WAVEFORMATEX&);
        HRESULT want;
    };
    // Each change leaves the other fields consistent where it can, so that one property decides
    // the result: mono also gets a 2-byte frame and 88200 bytes a second. The size 36 is the
    // descriptor's size with 32-bit pointers and is accepted beside the native one. 32766 bytes
    // are refused because they end in half a frame.
    const Case cases[] = {
        {"32-bit descriptor size", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwSize = 36; }, DS_OK},
        {"wrong descriptor size", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwSize = 20; }, DSERR_INVALIDPARAM},
        {"no format", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.lpwfxFormat = nullptr; }, DSERR_INVALIDPARAM},
        {"too small", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwBufferBytes = 0; }, DSERR_INVALIDPARAM},
        {"too large", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwBufferBytes = DSBSIZE_MAX + 1; }, DSERR_INVALIDPARAM},
        {"part of a frame", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwBufferBytes = 32766; }, DSERR_INVALIDPARAM},
        {"mono", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.nChannels = 1; f.nBlockAlign = 2; f.nAvgBytesPerSec = 88200; }, DSERR_BADFORMAT},
        {"22050 Hz", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.nSamplesPerSec = 22050; f.nAvgBytesPerSec = 88200; }, DSERR_BADFORMAT},
        {"not PCM", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.wFormatTag = 3; }, DSERR_BADFORMAT},
        {"wrong byte rate", [](DSBUFFERDESC&, WAVEFORMATEX& f) { f.nAvgBytesPerSec = 1; }, DSERR_BADFORMAT},
        {"primary with a size", [](DSBUFFERDESC& d, WAVEFORMATEX&) { d.dwFlags = DSBCAPS_PRIMARYBUFFER; }, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WAVEFORMATEX f = OutputFormat();
        DSBUFFERDESC d{};
        d.dwSize = sizeof d;
        d.dwFlags = DSBCAPS_LOCSOFTWARE;
        d.dwBufferBytes = kSize;
        d.lpwfxFormat = &f;
        c.change(d, f);
        // A failed creation has to overwrite this with null, so the caller is not left holding a
        // stale pointer.
        IDirectSoundBuffer* b = reinterpret_cast<IDirectSoundBuffer*>(1);
        EXPECT_EQ(ds_->CreateSoundBuffer(&d, &b, nullptr), c.want);
        if (c.want == DS_OK) {
            ASSERT_NE(b, nullptr);
            b->Release();
        } else {
            EXPECT_EQ(b, nullptr);
        }
    }
    WAVEFORMATEX f = OutputFormat();
    DSBUFFERDESC d{sizeof(DSBUFFERDESC), 0, kSize, 0, &f, {}};
    IDirectSoundBuffer* b = nullptr;
    int outer = 0;
    // A non-null outer object is refused, though the size and format are ones accepted above.
    EXPECT_EQ(ds_->CreateSoundBuffer(&d, &b, &outer), DSERR_NOAGGREGATION);
    EXPECT_EQ(b, nullptr);
}

TEST_F(DSoundBufferTest, PrimaryBufferTakesAFormatAtPriorityLevel)
{
    // A primary buffer is described without a size or a format; the format comes later through
    // SetFormat.
    DSBUFFERDESC d{};
    d.dwSize = 36;
    d.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(ds_->CreateSoundBuffer(&d, &primary, nullptr), DS_OK);
    ASSERT_NE(primary, nullptr);
    WAVEFORMATEX f = OutputFormat();
    EXPECT_EQ(primary->SetFormat(&f), DS_OK);
    WAVEFORMATEX bad = f;
    bad.nBlockAlign = 3;
    EXPECT_EQ(primary->SetFormat(&bad), DSERR_BADFORMAT);
    EXPECT_EQ(primary->SetFormat(nullptr), DSERR_INVALIDPARAM);
    void* p = nullptr;
    DWORD n = 0;
    EXPECT_EQ(primary->Lock(0, 4, &p, &n, nullptr, nullptr, 0), DSERR_INVALIDCALL);
    EXPECT_EQ(primary->Play(0, 0, DSBPLAY_LOOPING), DSERR_INVALIDCALL);

    // The level is checked at each SetFormat call, not fixed when the buffer is made: the same
    // format was accepted above at priority level.
    ASSERT_EQ(ds_->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    EXPECT_EQ(primary->SetFormat(&f), DSERR_PRIOLEVELNEEDED);
    // Released here because the primary buffer is not in extra_, which TearDown empties.
    EXPECT_EQ(primary->Release(), 0u);
    // A secondary buffer's format is fixed.
    EXPECT_EQ(buffer_->SetFormat(&f), DSERR_INVALIDCALL);
}

TEST_F(DSoundBufferTest, CooperativeLevelAcceptsAnyWindowAndChecksTheLevel)
{
    // A pointer to a plain int is enough, as the window only has to be accepted.
    int window = 0;
    EXPECT_EQ(ds_->SetCooperativeLevel(&window, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(ds_->SetCooperativeLevel(nullptr, DSSCL_WRITEPRIMARY), DS_OK);
    EXPECT_EQ(ds_->SetCooperativeLevel(nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(ds_->SetCooperativeLevel(nullptr, 5), DSERR_INVALIDPARAM);
}

TEST_F(DSoundBufferTest, DeviceOutlivesItsLastReferenceOnlyThroughBuffers)
{
    // Releasing the device first leaves the buffer working; the device goes
    // when the buffer does.
    FillPattern(buffer_);
    // The 1 left over is the reference held by buffer_. Clearing ds_ keeps TearDown from releasing
    // the device again, while its check that the buffer's count reaches 0 still applies.
    EXPECT_EQ(ds_->Release(), 1u);
    ds_ = nullptr;
    ASSERT_EQ(buffer_->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const std::vector<std::uint8_t> out = PlayBytes(8);
    EXPECT_EQ(out[0], PatternByte(0));
    EXPECT_EQ(out[7], PatternByte(7));
}

TEST(DirectSoundCreate, OnlyTheDefaultPlaybackDeviceExists)
{
    // This test does not use the fixture, so it switches the manual clock on and off itself.
    SetManualClock(true);
    IDirectSound8* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate8(&DSDEVID_DefaultPlayback, &ds, nullptr), DS_OK);
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(ds->Release(), 0u);
    GUID other = DSDEVID_DefaultPlayback;
    // One changed bit makes a different device identifier, so the whole GUID has to match, down to
    // its last byte.
    other.Data4[7] ^= 1;
    ds = reinterpret_cast<IDirectSound8*>(1);
    EXPECT_EQ(DirectSoundCreate8(&other, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
    EXPECT_EQ(DirectSoundCreate8(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
    SetManualClock(false);
}

} // namespace
