/*
 * Checks which addresses platform::OpenUrl lets through and how it hands them to an opener. Both
 * the opener callback and the opener program are process-wide settings, so the shared fixture puts
 * them back after each test. Tests about the decision install a callback that records what it is
 * given; the last two leave the callback empty and name a program, so OpenUrl has to start a real
 * child process. That child runs beside the test, which therefore polls for its output file and
 * for its disappearance.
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
    // The callback set by CaptureOpenedUrls holds `this`, so it must be gone before the fixture is
    // destroyed; a later OpenUrl would otherwise write into a dead object.
    platform::SetUrlOpener({});
    platform::SetOpenerProgram(std::string(platform::kDefaultOpenerProgram));
  }

  std::vector<std::string> opened_;
  void CaptureOpenedUrls(bool result = true) {
    // `result` becomes the return value of OpenUrl. The address is copied into opened_ because a
    // string_view need not stay valid after the call.
    platform::SetUrlOpener([this, result](std::string_view url) {
      opened_.emplace_back(url);
      return result;
    });
  }
};

struct UrlCase {
  // Becomes part of the gtest name, so it has to be unique in the table and made of letters and
  // digits.
  const char* name;
  std::string url;
  const char* refusal;  // the warning's text; nullptr: opened
};

class OpenUrlScheme : public OpenUrlTest, public ::testing::WithParamInterface<UrlCase> {};

// Only web and store addresses reach the opener; every other one is refused
// with a warning that says why and names its scheme, never the address.
TEST_P(OpenUrlScheme, OnlyWebAndStoreAddressesReachTheOpener) {
  CaptureOpenedUrls();
  platform::LogCapture log;
  const UrlCase& example = GetParam();
  EXPECT_EQ(platform::OpenUrl(example.url), example.refusal == nullptr);
  const std::vector<platform::LogLine> lines = log.Lines();
  if (!example.refusal) {
    EXPECT_EQ(opened_, std::vector<std::string>{example.url});
    EXPECT_TRUE(lines.empty());
    return;
  }
  EXPECT_TRUE(opened_.empty());
  // An ASSERT, because lines[0] below would be out of range on an empty log.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, platform::LogLevel::Warning);
  EXPECT_EQ(lines[0].text, std::string("not opening ") + example.refusal);
}

// "/tmp/a:b" has a colon, but the slash before it cannot belong to a scheme. The Nul row gives its
// length, 20 characters up to the last slash plus the zero plus "tail" = 25, since a plain literal
// would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenUrlScheme,
    ::testing::Values(UrlCase{"Https", "https://example.com/page?a=1", nullptr},
                      UrlCase{"Http", "http://example.com", nullptr},
                      UrlCase{"UpperCase", "HTTPS://EXAMPLE.COM", nullptr},
                      UrlCase{"Market", "market://details?id=com.example.app", nullptr},
                      UrlCase{"File", "file:///etc/passwd", "a \"file\" address (only http, https and market addresses open)"},
                      UrlCase{"Javascript", "javascript:alert(1)",
                              "a \"javascript\" address (only http, https and market addresses open)"},
                      UrlCase{"Mailto", "mailto:someone@example.com",
                              "a \"mailto\" address (only http, https and market addresses open)"},
                      UrlCase{"AppleStore", "itms-apps://itunes.apple.com/app/id1",
                              "a \"itms-apps\" address (only http, https and market addresses open)"},
                      UrlCase{"Ftp", "ftp://example.com", "a \"ftp\" address (only http, https and market addresses open)"},
                      UrlCase{"NoScheme", "example.com", "an address without a scheme"},
                      UrlCase{"NotASchemeBeforeTheColon", "/tmp/a:b", "an address without a scheme"},
                      UrlCase{"Option", "--help", "an address without a scheme"},
                      UrlCase{"Empty", "", "an empty address"},
                      UrlCase{"NewLine", "https://example.com/\nsecond line", "an address with control characters"},
                      UrlCase{"Nul", std::string("https://example.com/\0tail", 25), "an address with control characters"}),
    [](const ::testing::TestParamInfo<UrlCase>& p) { return std::string(p.param.name); });

TEST_F(OpenUrlTest, GivesBackWhatTheOpenerReturns) {
  CaptureOpenedUrls(false);
  EXPECT_FALSE(platform::OpenUrl("https://example.com"));
  // One recorded address shows that the false came from the opener and not from a refusal.
  EXPECT_EQ(opened_.size(), 1u);
}

template <class Condition>
bool WaitUntil(Condition condition) {
  // Uses the steady clock so that a change of system time cannot stretch or cut the wait.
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
  // Linux lists children per thread, under the thread that created them, so the lists of all
  // threads are joined.
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream list(task.path() / "children");
    for (std::string pid; list >> pid;) children.push_back(pid);
  }
  return children;
}

std::string WaitForFile(const fs::path& file) {
  // The result is ignored: after a timeout the file does not open, the text stays empty and the
  // caller's comparison fails.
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
  // The script writes the argument count and the first argument to a temporary file, then renames
  // it to `record`, so once that name exists its content is complete. The unnamed stream closes at
  // the end of this statement; Linux refuses to execute a file still open for writing.
  std::ofstream(script) << "#!/bin/sh\n"
                           "{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } > \"$0.tmp\" && mv \"$0.tmp\" '"
                        << record.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  platform::SetOpenerProgram(script.string());

  // Spaces, quotes, `;`, `$( )`, backticks, a pipe and a redirection: had a shell parsed the
  // address, it would be split or would create the file "ran".
  const std::string url =
      "https://example.com/a b?q=\"x\"&y='z';rm -rf " + dir.path().string() + ";$(touch " +
      (dir / "ran").string() + ")`touch " + (dir / "ran").string() + "`|cat>" + (dir / "ran").string();
  ASSERT_TRUE(platform::OpenUrl(url));

  EXPECT_EQ(WaitForFile(record), "1\n" + url);
  EXPECT_FALSE(fs::exists(dir / "ran"));
  // An exited child remains as a zombie until its parent waits for it, so an empty list means that
  // OpenUrl's side collected it.
  EXPECT_TRUE(WaitUntil([] { return ChildProcesses().empty(); })) << "the opener was not reaped";
}

TEST_F(OpenUrlTest, MissingProgramFailsWithAnError) {
  testing_support::ScratchDir dir;
  platform::SetOpenerProgram((dir / "no-such-opener").string());
  platform::LogCapture log;
  EXPECT_FALSE(platform::OpenUrl("https://example.com"));
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
}

}  // namespace
