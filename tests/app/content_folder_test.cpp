// Where kerbside looks for its content when --content does not say: the
// installed share/kerbside beside its binary first, then content/ where it
// was started, then the checkout's content/ above a build folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "install_paths.h"

namespace {

namespace fs = std::filesystem;

class ContentFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("kerbside-content-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "started");
  }
  void TearDown() override { fs::remove_all(root); }
  void Content(const fs::path& folder) {
    fs::create_directories(root / folder);
    std::ofstream(root / folder / "game.json") << R"({ "scenes": [] })";
  }
  fs::path Found(const fs::path& binary) { return runner::FindContent(root / binary, root / "started"); }

  fs::path root;
};

TEST_F(ContentFolder, InstalledContentBesideTheBinaryComesFirst) {
  Content("prefix/share/kerbside");
  Content("started/content");
  EXPECT_EQ(Found("prefix/bin/kerbside"), root / "prefix/share/kerbside");
}

TEST_F(ContentFolder, ACheckoutUsesContentWhereItWasStartedThenTheOneAboveItsBuild) {
  Content("checkout/content");
  EXPECT_EQ(Found("checkout/build/release/kerbside"), root / "checkout/content");
  Content("started/content");
  EXPECT_EQ(Found("checkout/build/release/kerbside"), fs::path("content"));
}

TEST_F(ContentFolder, AFolderWithoutGameJsonDoesNotCount) {
  fs::create_directories(root / "prefix/share/kerbside");
  EXPECT_EQ(Found("prefix/bin/kerbside"), fs::path("content"));
}

}  // namespace
