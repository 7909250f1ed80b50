// The live-item registry: every item registers at construction and leaves
// at destruction while the registry is on, so that the items still alive at
// shutdown can be reported.  The registry is an intrusive doubly linked list
// in construction order (constant-time removal), changed under the shell's
// mutex because loading threads create and destroy items too.
#pragma once

#include <cstddef>

class ItemLeakDetector {
public:
    ItemLeakDetector();
    // A copy is a new object: it registers on its own.
    ItemLeakDetector(const ItemLeakDetector&);
    ItemLeakDetector& operator=(const ItemLeakDetector&) { return *this; }
    virtual ~ItemLeakDetector();

    // Turns the registry on and creates its mutex.  Objects built before
    // the call are never registered.
    static void Initialize();
    // Writes the report of the objects still registered to the log.
    static void ReportLeaks();
    // The number of registered objects.
    static size_t GetLiveCount();

private:
    void Register();

    ItemLeakDetector* prev_ = nullptr;
    ItemLeakDetector* next_ = nullptr;
    bool registered_ = false;
};
