/*
 * Keeps the objects that are alive on one process-wide list and prints those left over. Both
 * constructors go through Register, which appends at gLast; the destructor unlinks the object
 * wherever it stands. gRegistryOn gates registering, unlinking and the report, so Initialize has
 * to run before the first object that should be counted. The links, the two ends and gCount change
 * together under RegistryLock.
 */
#include "scene/ItemLeakDetector.h"

#include <atomic>

#include "scene/Item.h"
#include "shell/DebugStream.h"
#include "shell/Mutex.h"

namespace {

// Read before the lock is taken, because the mutex is not created until Initialize runs.
std::atomic<bool> gRegistryOn{false};
// Guarded by ts::gShellMutex.
ItemLeakDetector* gFirst = nullptr;
ItemLeakDetector* gLast = nullptr;
size_t gCount = 0;

// Locks the shell mutex for one scope.
class RegistryLock {
public:
    RegistryLock() { ts::gShellMutex.Lock(); }
    ~RegistryLock() { ts::gShellMutex.Unlock(); }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;
};

}  // namespace


ItemLeakDetector::ItemLeakDetector() { Register(); }

ItemLeakDetector::ItemLeakDetector(const ItemLeakDetector&) { Register(); }

void ItemLeakDetector::Register() {
    if (!gRegistryOn.load(std::memory_order_acquire)) return;
    RegistryLock lock;
    prev_ = gLast;
    next_ = nullptr;
    if (gLast)
        gLast->next_ = this;
    else
        gFirst = this;
    gLast = this;
    ++gCount;
    registered_ = true;
}

ItemLeakDetector::~ItemLeakDetector() {
    if (!gRegistryOn.load(std::memory_order_acquire)) return;
    RegistryLock lock;
    // An object built before Initialize has null links: unlinking it would reset gFirst and gLast
    // to null and lower a count it never raised.
    if (!registered_) return;
    if (prev_)
        prev_->next_ = next_;
    else
        gFirst = next_;
    if (next_)
        next_->prev_ = prev_;
    else
        gLast = prev_;
    --gCount;
    registered_ = false;
}

void ItemLeakDetector::Initialize() {
    ts::gShellMutex.Create();
    // Stored last and with release order, so a thread whose acquire load sees true also sees the
    // created mutex.
    gRegistryOn.store(true, std::memory_order_release);
}

size_t ItemLeakDetector::GetLiveCount() {
    RegistryLock lock;
    return gCount;
}

void ItemLeakDetector::ReportLeaks() {
    ts::DebugStream out;
    out << L"\n";
    if (!gRegistryOn.load(std::memory_order_acquire)) {
        out << L"leaked items: you didn't call ItemLeakDetector::Initialize, call it if you want turn it on. "
               L"sample:\n"
            << L"    void MyGame::Init()\n"
               L"    {\n"
               L"        ItemLeakDetector::Initialize();\n"
               L"        // ... then create the factories, the root items and the resources\n"
               L"    }\n";
        return;
    }
    RegistryLock lock;  // recursive: the log takes the same lock
    out << L"leaked items: " << static_cast<unsigned long>(gCount) << L"\n";
    if (gCount == 0) return;
    out.Flush();
    int index = 0;
    for (ItemLeakDetector* d = gFirst; d; d = d->next_, ++index) {
        out << index;
        // The list holds base pointers; the cast finds the Item around one at run time.
        if (const Item* item = dynamic_cast<const Item*>(d)) {
            out << L") name: '" << item->GetName() << L"' id: " << item->GetCreationID() << L"\n"
                << item->Describe(false) << L"\n";
        } else {
            out << L") wtf?? can't cast to leak to Item\n";
        }
        out.Flush();
    }
    out << L"--------- if you want kill and find leak place -> goto Base::GenCreationID() and uncomment assert line "
           L"with your id \n";
}
