// DecodeAhead: images decoded on worker threads before their first request.
// A build that asks for images one after another (the start-up screens, on
// the loading thread) spends most of its time decoding them; given the ids
// it will ask for, in the order it asks, a few workers decode them while it
// goes on, and its own request finds each one decoded, or waits for the one
// decode under way (ResourceManager::LoadAnim decodes an id once).
//
// Depends on the resource manager only.  What is loaded is what the build
// would load itself: an id without a definition, or already loaded, is
// skipped, and nothing else about the resources changes.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class ResourceManager;

class DecodeAhead {
public:
    // At most this many workers, whatever the machine has.
    static constexpr unsigned kMaxWorkers = 4;

    // Starts `workers` threads (none for 0) that take the ids in order.
    DecodeAhead(ResourceManager& manager, std::vector<std::wstring> ids, unsigned workers);
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;
    // Waits for the workers.
    ~DecodeAhead();

    // Waits until every worker has ended (each id is then decoded or
    // skipped).  Called on the thread that made the object.
    void Wait();

    // The workers for this machine: its hardware threads less the two that
    // are busy already (the main and the loading thread), 1 to kMaxWorkers.
    static unsigned WorkersForThisMachine();

private:
    void Work();

    ResourceManager& manager_;
    const std::vector<std::wstring> ids_;
    std::atomic<size_t> next_{0};
    std::vector<std::thread> workers_;
};
