/*
 * Gives a running test its own empty folder, named after the process and the test, and deletes it
 * with the object.
 */
#pragma once
// A fresh folder under the test temp dir, removed again when the test ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testing_support {

class ScratchDir {
 public:
  ScratchDir() {
    // This is null outside a running test, so a ScratchDir must be created inside one.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("kb-test-") + std::to_string(getpid()) + "-" + test->test_suite_name() + "-" +
                       test->name();
    for (char& c : name) {
      // Names of parameterized tests contain '/', which would nest the folder.
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    // The error_code overload does not throw on a failed removal, which matters in a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
