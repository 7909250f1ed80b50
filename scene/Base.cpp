#include "scene/Base.h"

#include <atomic>

namespace {

std::atomic<int> gCreationCounter{0};
std::atomic<int> gUniqueNameCounter{0};

}  // namespace

Base::Base() : creationId_(GenCreationID()), name_(L"Base") {}

Base::Base(const std::wstring& name) : creationId_(GenCreationID()), name_(name) {}

int Base::SetVerbose(int level) {
    const int previous = verbose_;
    verbose_ = level;
    return previous;
}

int Base::GenCreationID() {
    // To find where a leaked object was made, break here on its id.
    return gCreationCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::wstring MakeUniqueName(const std::wstring& text) {
    const int n = gUniqueNameCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    return std::to_wstring(n) + text;
}
