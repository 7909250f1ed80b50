/*
 * Refuses a missing result pointer, then an aggregation request, then a foreign device, and hands
 * the rest to DSoundDevice::Create with the manual clock's state as read at that moment.
 */
#include "platform/dsound/DirectSound.h"

#include "platform/dsound/DSoundDevice.h"
#include "platform/dsound/DSoundManualClock.h"

#include <cstring>

namespace dsound {

namespace {

bool SameGuid(const GUID& a, const GUID& b)
{
    // Data4 is an array, so == would compare its address, not its bytes.
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

} // namespace

HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** ds, void* outer)
{
    if (!ds)
        return DSERR_INVALIDPARAM;
    *ds = nullptr;
    if (outer)
        return DSERR_NOAGGREGATION;
    // Only the default playback device exists here.
    if (device && !SameGuid(*device, DSDEVID_DefaultPlayback))
        return DSERR_NODRIVER;
    return DSoundDevice::Create(IsManualClock(), ds);
}

} // namespace dsound
