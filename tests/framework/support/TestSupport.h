// Helpers shared by the engine-core tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "framework/core/File.h"
#include "framework/core/NativePath.h"

namespace testsupport {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteAll(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

// The native path of a file in the application data folder.
inline std::string AppDataPath(const std::wstring& name) {
  return NativePath::Narrow(File::GetAppDataFolder() + name);
}

// Gives the running test a distributor folder of its own, so that tests
// running side by side share no file.
inline std::wstring UseTestVendor() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("Kx-") + (info ? info->test_suite_name() : "none") + "-" + (info ? info->name() : "none");
  std::wstring vendor = NativePath::FromUtf8(name);
  File::SetVendor(vendor);
  return vendor;
}

}  // namespace testsupport
