// A store path the runner cannot use as a file is bad input, and nothing of
// what is there is touched.

#include <filesystem>

#include "runner_fixture.h"

namespace {

class StorePath : public runner_testing::RunnerTest {};

TEST_F(StorePath, ADirectoryAsTheStoreIsBadInputAndStaysAsItIs) {
  WriteContent(R"({ "scenes": ["one"] })", {{"one", R"({ "objects": [ { "name": "A" } ] })"}});
  std::filesystem::create_directories(dir / "prefs.db" / "mine");
  EXPECT_EQ(Run("scene one\n"), 2);
  EXPECT_NE(err.str().find("not a regular file"), std::string::npos) << err.str();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.db" / "mine"));
  EXPECT_EQ(out.str().find("ok"), std::string::npos);
}

}  // namespace
