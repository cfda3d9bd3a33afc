// A fresh directory per test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/fresh_folder.h"

// Gives each test its own folder, made in SetUp and removed with everything in it in TearDown;
// Path names files inside it for the raw byte helpers.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::FreshFolder("vardelo-rec");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    // The error_code form keeps a failed removal from throwing out of teardown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Truncating means a path written twice in one test holds only the last bytes written.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<uint8_t> ReadBytes(const std::string& path) { return testsupport::FileBytes(path); }

  std::filesystem::path dir_;
};
