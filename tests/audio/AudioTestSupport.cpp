/*
 * Collects the engine's messages for a test and gives it a folder of its own. A MessageCapture
 * clears one global list and installs a sink that appends to it under a mutex; its destructor
 * takes the sink out, so two captures must not overlap. A TempFolder exists from constructor to
 * destructor.
 */
#include "AudioTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "audio/EngineMessage.h"

namespace audiotest {

namespace {
std::mutex g_mutex;
std::vector<std::string> g_messages;
void Sink(const char* text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_messages.emplace_back(text);
}
}  // namespace

MessageCapture::MessageCapture() {
    g_messages.clear();
    Whorl::SetEngineMessageSink(Sink);
}

MessageCapture::~MessageCapture() { Whorl::SetEngineMessageSink(nullptr); }

const std::vector<std::string>& MessageCapture::Messages() const { return g_messages; }

bool MessageCapture::Contains(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const std::string& m : g_messages)
        if (m.find(fragment) != std::string::npos) return true;
    return false;
}

TempFolder::TempFolder() {
    std::string templ = std::string(KX_TEST_BINARY_DIR) + "/tmp-XXXXXX";
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable copy that ends in a zero.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) std::abort();
    m_path = buf.data();
}

TempFolder::~TempFolder() {
    // With an error_code a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(File(name)).parent_path());
    FILE* f = std::fopen(File(name).c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace audiotest
