// DecodeAhead: the workers that decode a build's images before it asks.
#include "scene/DecodeAhead.h"

#include <algorithm>

#include "scene/ResourceManager.h"

namespace {
constexpr const wchar_t* kImageKind = L"IMAGE";
}  // namespace

DecodeAhead::DecodeAhead(ResourceManager& manager, std::vector<std::wstring> ids, unsigned workers)
    : manager_(manager), ids_(std::move(ids))
{
    workers = std::min({workers, kMaxWorkers, static_cast<unsigned>(ids_.size())});
    workers_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i)
        workers_.emplace_back([this] { Work(); });
}

DecodeAhead::~DecodeAhead()
{
    Wait();
}

void DecodeAhead::Wait()
{
    for (std::thread& worker : workers_)
        if (worker.joinable())
            worker.join();
    workers_.clear();
}

unsigned DecodeAhead::WorkersForThisMachine()
{
    const unsigned threads = std::thread::hardware_concurrency();
    return std::clamp(threads > 2 ? threads - 2 : 1u, 1u, kMaxWorkers);
}

void DecodeAhead::Work()
{
    for (size_t i = next_.fetch_add(1); i < ids_.size(); i = next_.fetch_add(1)) {
        const std::wstring& id = ids_[i];
        // Only what the build itself would load: a defined image not loaded
        // yet (the copy of the kind: the definition may go meanwhile).
        if (manager_.IsLoaded(id))
            continue;
        const ResourceDescriptor* definition = manager_.FindDefinition(id);
        if (!definition || definition->kind != kImageKind)
            continue;
        manager_.LoadAnim(id);
    }
}
