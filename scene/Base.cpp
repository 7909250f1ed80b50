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
    // To find where a leaked object was made, put its id from the leak
    // report in the assert below and uncomment it.
    const int id = gCreationCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    // assert(id != 12345);
    return id;
}

std::wstring MakeUniqueName(const std::wstring& text) {
    const int n = gUniqueNameCounter.fetch_add(1, std::memory_order_relaxed) + 1;
    return std::to_wstring(n) + text;
}
