/*
 * Checks which addresses OpenUrl lets through and how it hands them to an outside program. Some
 * tests install a callback that records addresses, so nothing is launched; the others name a
 * program and let a real child process run. Both the callback and the program name are
 * process-wide, so the fixture resets them after each test. The launch test relies on Linux's
 * /proc to see that the child has been collected.
 */
#include "platform/services/desktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class OpenUrlTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The callback holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed.
    platform::SetUrlOpener({});
    platform::SetOpenerProgram(std::string(platform::kDefaultOpenerProgram));
  }

  std::vector<std::string> opened_;
  void CaptureOpenedUrls(bool result = true) {
    platform::SetUrlOpener([this, result](std::string_view url) {
      // Makes a copy, since the view need not outlive the call.
      opened_.emplace_back(url);
      return result;
    });
  }
};

struct UrlCase {
  std::string url;
  bool accepted;
};

class OpenUrlScheme : public OpenUrlTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrlScheme, OnlyWebAndStoreAddressesReachTheOpener) {
  CaptureOpenedUrls();
  const UrlCase& example = GetParam();
  // The callback returns true, so a false result here means the address was refused before
  // reaching it.
  EXPECT_EQ(platform::OpenUrl(example.url), example.accepted);
  if (example.accepted) {
    EXPECT_EQ(opened_, std::vector<std::string>{example.url});
  } else {
    EXPECT_TRUE(opened_.empty());
  }
}

// An upper-case scheme passes and the address arrives unchanged. The last row gives its length, 20
// + 1 + 4 = 25, because a plain C string would end at the zero byte and leave an acceptable
// address.
INSTANTIATE_TEST_SUITE_P(Addresses, OpenUrlScheme,
                         ::testing::Values(UrlCase{"https://example.com/page?a=1", true},
                                           UrlCase{"http://example.com", true},
                                           UrlCase{"HTTPS://EXAMPLE.COM", true},
                                           UrlCase{"market://details?id=com.example.app", true},
                                           UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"javascript:alert(1)", false},
                                           UrlCase{"mailto:someone@example.com", false},
                                           UrlCase{"ftp://example.com", false},
                                           UrlCase{"example.com", false},
                                           UrlCase{"--help", false},
                                           UrlCase{"", false},
                                           UrlCase{"https://example.com/\nsecond line", false},
                                           UrlCase{std::string("https://example.com/\0tail", 25), false}));

TEST_F(OpenUrlTest, GivesBackWhatTheOpenerReturns) {
  CaptureOpenedUrls(false);
  EXPECT_FALSE(platform::OpenUrl("https://example.com"));
  // Shows that the false came from the opener: the address did reach it.
  EXPECT_EQ(opened_.size(), 1u);
}

template <class Condition>
bool WaitUntil(Condition condition) {
  // The steady clock keeps the limit independent of changes to the system time. The condition is
  // tried first, so one that already holds returns at once.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// Child processes of this process that still exist, zombies included.
std::vector<std::string> ChildProcesses() {
  std::vector<std::string> children;
  // Linux lists children under the thread that created them, so the lists of all threads are
  // joined.
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream list(task.path() / "children");
    for (std::string pid; list >> pid;) children.push_back(pid);
  }
  return children;
}

std::string WaitForFile(const fs::path& file) {
  // A timeout is not reported here: the text then comes back empty and the caller's comparison
  // fails.
  WaitUntil([&] { return fs::exists(file); });
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(OpenUrlTest, ProgramGetsTheAddressAsOneArgument) {
  testing_support::ScratchDir dir;
  const fs::path script = dir / "opener.sh";
  const fs::path record = dir / "argv.txt";
  // Writes the argument count and the first argument to a temporary file, then renames it, so the
  // waiting test cannot read a half-written record. The stream is a temporary and closes at the
  // end of the statement, before the script is run.
  std::ofstream(script) << "#!/bin/sh\n"
                           "{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > \"$0.tmp\" && mv \"$0.tmp\" '"
                        << record.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  platform::SetOpenerProgram(script.string());

  // Holds spaces, quotes and several shell forms that would each create the file "ran" if a shell
  // interpreted them.
  const std::string url =
      "https://example.com/a b?q=\"x\"&y='z';rm -rf " + dir.path().string() + ";$(touch " +
      (dir / "ran").string() + ")`touch " + (dir / "ran").string() + "`|cat>" + (dir / "ran").string();
  ASSERT_TRUE(platform::OpenUrl(url));

  // The leading 1 shows that the spaces did not split the address; the rest must match it byte for
  // byte.
  EXPECT_EQ(WaitForFile(record), "1\n" + url);
  EXPECT_FALSE(fs::exists(dir / "ran"));
  // Waits because the child may exit, or be collected, a little after its record appears.
  EXPECT_TRUE(WaitUntil([] { return ChildProcesses().empty(); })) << "the opener was not reaped";
}

TEST_F(OpenUrlTest, MissingProgramFailsWithAnError) {
  testing_support::ScratchDir dir;
  platform::SetOpenerProgram((dir / "no-such-opener").string());
  platform::LogCapture log;
  // The failed start has to be known before OpenUrl returns, since both the result and the single
  // log entry are checked straight away.
  EXPECT_FALSE(platform::OpenUrl("https://example.com"));
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
}

}  // namespace
