/*
 * Gives every caller the same lock, constructed on first use.
 */
#include "audio/Lock.h"

namespace Whorl {

cCriticalSection& EngineLock() {
    static cCriticalSection lock;
    return lock;
}

}  // namespace Whorl
