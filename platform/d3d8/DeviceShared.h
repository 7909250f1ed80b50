// The part of a device that its textures and surfaces share with it: which
// thread draws, the GL names and texture-page slots waiting to be freed on
// that thread, and the count of live default-pool resources that a reset
// must see at zero.
// Resources hold it by shared_ptr, so they never keep the device itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// Where a small texture sits in one of the device's texture pages: the
// page's index and the slot's outer rectangle (border included).
struct PageSlot {
  int page = -1;
  uint16_t x = 0, y = 0, w = 0, h = 0;
};

struct DeviceShared {
  std::thread::id deviceThread;
  std::atomic<int> defaultPoolResources{0};

  // Queues a GL texture or renderbuffer name for deletion on the device's
  // thread.  Called from any thread; ignored once the context is gone.
  void DeleteTextureLater(uint32_t name) {
    std::lock_guard<std::mutex> lock(mutex);
    if (alive && name) textures.push_back(name);
    pending.store(true, std::memory_order_release);
  }
  void DeleteRenderbufferLater(uint32_t name) {
    std::lock_guard<std::mutex> lock(mutex);
    if (alive && name) renderbuffers.push_back(name);
    pending.store(true, std::memory_order_release);
  }
  // Gives a texture's page slot back; the device frees it on its thread.
  void FreePageSlotLater(const PageSlot& slot) {
    std::lock_guard<std::mutex> lock(mutex);
    if (alive && slot.page >= 0) pageSlots.push_back(slot);
    pending.store(true, std::memory_order_release);
  }
  bool OnDeviceThread() const { return std::this_thread::get_id() == deviceThread; }

  std::mutex mutex;
  bool alive = true;  // guarded by mutex
  std::vector<uint32_t> textures;
  std::vector<uint32_t> renderbuffers;
  std::vector<PageSlot> pageSlots;
  std::atomic<bool> pending{false};
};
