// Plays in a real window (under Xvfb in `make test`), played as a person
// plays them: `kerbside play` runs in its own process and gets its mouse and
// keys from xdotool, so there is no script for a recording to echo. The
// recording then replays headless; and a watched scene is edited while it
// plays. The tests wait for the play's own progress (the seconds of play its
// recording has written, the lines it tells), each wait bounded.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Last: its macros (None, True, Status) would rewrite the headers above.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = KB_SOURCE_DIR;
const std::string kKerbside = KB_KERBSIDE;
const std::string kXdotool = KB_XDOTOOL;
constexpr double kLongestWait = 60;  // seconds of wall time, for a busy machine

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A shell command's exit code, with what it printed.
int Shell(const std::string& command, std::string* printed = nullptr) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  if (printed) *printed = output;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Seconds of play, as the recording counts them: one heading a second.
constexpr const char* kSecondOfPlay = "# after ";

// An X error (a request about a window that is gone, say) is noted, not
// the end of the test program, which Xlib's own handler would make it.
int NoteXError(Display*, XErrorEvent* error) {
  std::fprintf(stderr, "X error %d on request %d\n", error->error_code, error->request_code);
  return 0;
}

// `kerbside play` in a process of its own, on the test's display.
class Play {
 public:
  Play(const std::vector<std::string>& options, const fs::path& messages) : messages_(messages) {
    pid_ = fork();
    if (pid_ == 0) {
      std::vector<std::string> words{kKerbside, "play"};
      words.insert(words.end(), options.begin(), options.end());
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      std::freopen(messages.c_str(), "w", stderr);
      std::freopen("/dev/null", "w", stdout);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~Play() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

  // The window's id, once it is there; 0 when it never comes.
  unsigned long Window() {
    std::string found;
    const std::string search = "timeout " + std::to_string(static_cast<int>(kLongestWait)) + " " + kXdotool +
                               " search --sync --name '^Kerbside$'";
    if (Shell(search, &found) != 0) return 0;
    window_ = std::stoul(found);
    return window_;
  }

  // xdotool's words, after the pointer was put on the window.
  void Do(const std::string& words) const { Shell(kXdotool + " " + words); }
  // The pointer to a point of the 1280x720 window, from its top left; the
  // keys go to the window under it.
  void Point(int x, int y) const {
    Do("mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " + std::to_string(y));
  }
  void Click(int x, int y) const {
    Point(x, y);
    Do("click 1");
  }

  // Until `file` holds `text` `times` times. False when it never does, or
  // when the play ends first, with what the play told on its error stream.
  bool WaitFor(const fs::path& file, const std::string& text, size_t times = 1) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLongestWait);
    while (std::chrono::steady_clock::now() < until) {
      if (Count(Read(file), text) >= times) return true;
      if (HasEnded()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (Count(Read(file), text) >= times) return true;
    ADD_FAILURE() << "waited in vain for \"" << text << "\" in " << file.string()
                  << (pid_ == 0 ? " (the play has ended)" : "") << "; the play told:\n"
                  << Read(messages_);
    return false;
  }

  // What the window's close button does: the window manager's request.
  void CloseWindow() const {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XSetErrorHandler(NoteXError);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window_, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
  }

  // The exit code once it has ended; -1 when it does not end in time.
  int Ended() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLongestWait);
    while (std::chrono::steady_clock::now() < until) {
      if (HasEnded()) return exitCode_;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

 private:
  bool HasEnded() {
    if (pid_ == 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = 0;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }

  fs::path messages_;
  int exitCode_ = -1;
  pid_t pid_ = 0;
  unsigned long window_ = 0;
};

void DriveOff(Play& play, const fs::path& recording);

class RecordedPlay : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    if (kXdotool.empty()) GTEST_SKIP() << "no xdotool";
    folder_ = fs::temp_directory_path() / ("kerbside-recorded-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // `kerbside run` of a script on a store of its own; the exit code, with what it printed.
  int Replay(const fs::path& script, const fs::path& store, std::string* printed = nullptr,
             const fs::path& content = kSource / "content") const {
    return Shell(kKerbside + " run --script '" + script.string() + "' --content '" + content.string() +
                     "' --prefs '" + store.string() + "'",
                 printed);
  }

  // A play from the menu, driven off in free ride (DriveOff), on `store`,
  // until its window is closed; what it recorded.
  std::string RecordDrive(const fs::path& store) const {
    const fs::path recording = folder_ / "play.txt", messages = folder_ / "messages.txt";
    Play play({"--scene", "menu", "--content", (kSource / "content").string(), "--prefs", store.string(), "--record",
               recording.string()},
              messages);
    EXPECT_NE(play.Window(), 0u) << Read(messages);
    DriveOff(play, recording);
    play.CloseWindow();
    EXPECT_EQ(play.Ended(), 0) << Read(messages);
    return Read(recording);
  }

  fs::path folder_;
};

void ExpectSteps(const std::string& written, std::initializer_list<const char*> steps) {
  for (const char* step : steps) EXPECT_NE(written.find(step), std::string::npos) << step << " is not in\n" << written;
}

// Into free ride from the menu with the mouse, gas and steering held, the
// horn: the keys a person presses, as xdotool sends them.
void DriveOff(Play& play, const fs::path& recording) {
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay)) << "the menu never played a second";
  play.Click(640, 340);  // the menu's free ride button
  ASSERT_TRUE(play.WaitFor(recording, "expect scene freeride")) << Read(recording);
  const size_t seconds = Count(Read(recording), kSecondOfPlay);
  play.Do("keydown Up keydown Left");
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay, seconds + 3));
  play.Do("keyup Left key h");
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay, seconds + 4));
  play.Do("keyup Up");
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay, seconds + 5));
}

// The line number of the first line of `text` that starts with `start`; 0 for none.
int LineStarting(const std::string& text, const std::string& start) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number)
    if (line.starts_with(start)) return number;
  return 0;
}

void WriteWithout(const fs::path& from, const fs::path& to, int lineNumber) {
  std::istringstream lines(Read(from));
  std::ofstream out(to);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number)
    if (number != lineNumber) out << line << "\n";
}

TEST_F(RecordedPlay, APlayReplaysHeadlessWithEveryCheckHolding) {
  const std::string written = RecordDrive(folder_ / "play.db");
  ASSERT_FALSE(HasFailure());
  ExpectSteps(written, {"scene menu", "down at ", "up at ", "press Up", "press Left", "release Left", "press H",
                        "release H", "release Up", "expect scene freeride", "expect fuel ~= ",
                        "expect field /Cars/Car0#Transform.position ~= ", "# at the end"});
  const fs::path recording = folder_ / "play.txt";
  // Two replays on fresh stores: the same play, every check holding.
  for (const char* store : {"first.db", "second.db"}) {
    std::string printed;
    EXPECT_EQ(Replay(recording, folder_ / store, &printed), 0) << printed;
  }

  // Without the gas the car stands: the replay fails at a check after it.
  const int gas = LineStarting(written, "press Up");
  WriteWithout(recording, folder_ / "no_gas.txt", gas);
  std::string printed;
  ASSERT_EQ(Replay(folder_ / "no_gas.txt", folder_ / "third.db", &printed), 1) << printed;
  const size_t colon = printed.find("no_gas.txt:");
  ASSERT_NE(colon, std::string::npos) << printed;
  const int failedLine = std::stoi(printed.substr(colon + 11));
  EXPECT_GE(failedLine, gas) << printed;
  EXPECT_NE(printed.find(": expect "), std::string::npos) << printed;
}

TEST_F(RecordedPlay, AStoreWithMoneyAndATunedCarReplaysTheSame) {
  // A player's store: a second car bought, lowered and chosen.
  const fs::path store = folder_ / "play.db";
  std::ofstream(folder_ / "garage.txt") << "money 9000\n"
                                           "scene garage\n"
                                           "click /Canvas/BtnNext\n"
                                           "click /Canvas/BtnBuy\n"
                                           "click /Canvas/DialogBuying/BtnOk\n"
                                           "click /Canvas/Tuning/Categories/Cat6\n"
                                           "click /Canvas/Tuning/Parts/Part2\n"
                                           "click /Canvas/Tuning/PartInfo/BtnBuy\n"
                                           "click /Canvas/DialogBuyingPart/BtnOk\n"
                                           "click /Canvas/BtnSelect\n"
                                           "click /Canvas/BtnExit\n"
                                           "frames 3\n"
                                           "expect scene menu\n";
  std::string printed;
  ASSERT_EQ(Replay(folder_ / "garage.txt", store, &printed), 0) << printed;

  const std::string written = RecordDrive(store);
  ASSERT_FALSE(HasFailure());
  ExpectSteps(written, {"pref int money ", "pref str InstalledParts1 ", "pref int SelectedCarIndex 1",
                        "expect pref money == ", "expect field /Cars/Car1#Transform.position ~= "});
  EXPECT_EQ(Replay(folder_ / "play.txt", folder_ / "fresh.db", &printed), 0) << printed;
}

TEST_F(RecordedPlay, AWebAnswerReachesTheReplayInTheFrameThePlaySawIt) {
  // The garage's connection check asks a port where nobody listens: the
  // network answers at once, and with an error.
  const fs::path content = folder_ / "content";
  fs::copy(kSource / "content", content, fs::copy_options::recursive);
  const fs::path sceneFile = content / "scenes" / "garage.json";
  nlohmann::json scene = nlohmann::json::parse(Read(sceneFile));
  for (auto& object : scene["objects"]) {
    if (!object.contains("components")) continue;
    for (auto& component : object["components"])
      if (component["type"] == "GarageController") component["connectionTestUrl"] = "http://127.0.0.1:1/";
  }
  std::ofstream(sceneFile) << scene.dump(2);

  const fs::path recording = folder_ / "play.txt", messages = folder_ / "messages.txt";
  Play play({"--scene", "garage", "--content", content.string(), "--prefs", (folder_ / "play.db").string(),
             "--record", recording.string()},
            messages);
  ASSERT_NE(play.Window(), 0u) << Read(messages);
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay));
  play.Click(710, 60);  // a colour that opens with a video
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay, 2));
  play.Click(640, 495);  // the video dialog's "check the connection"
  ASSERT_TRUE(play.WaitFor(recording, "web answer fail")) << Read(recording);
  const size_t seconds = Count(Read(recording), kSecondOfPlay);
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay, seconds + 1));
  play.CloseWindow();
  ASSERT_EQ(play.Ended(), 0) << Read(messages);

  // The replay sends nothing and gives the game the recorded answer, before
  // the frame that saw it: the dialog opens in that frame, and only with the
  // answer given there.
  const std::string written = Read(recording);
  const auto withChecks = [&](const fs::path& to, bool answerLate) {
    std::istringstream lines(written);
    std::ofstream out(to);
    bool answered = false, checked = false;
    for (std::string line; std::getline(lines, line);) {
      if (line == "web answer fail" && !answered) {
        answered = true;
        if (!answerLate) out << line << "\n";
        continue;
      }
      if (answered && !checked && line.starts_with("frames ")) {
        checked = true;
        const long frames = std::stol(line.substr(7));
        out << "expect inactive /Canvas/DialogNoConnection\nframes 1\n";
        if (answerLate) out << "web answer fail\n";
        out << "expect active /Canvas/DialogNoConnection\n";
        if (frames > 1) out << "frames " << frames - 1 << "\n";
        continue;
      }
      out << line << "\n";
    }
  };
  std::string printed;
  withChecks(folder_ / "exact.txt", false);
  EXPECT_EQ(Replay(folder_ / "exact.txt", folder_ / "exact.db", &printed, content), 0) << printed << written;
  withChecks(folder_ / "late.txt", true);
  EXPECT_EQ(Replay(folder_ / "late.txt", folder_ / "late.db", &printed, content), 1) << printed;
  EXPECT_NE(printed.find("expect active /Canvas/DialogNoConnection"), std::string::npos) << printed;
  // Never answered, the request waits unseen: the dialog does not open. (The
  // answer moves to the script's end, where nothing follows it: a script
  // with no `web answer` step at all would send the request to the real
  // network, whose quick failure a slow replay could see in time.)
  WriteWithout(folder_ / "exact.txt", folder_ / "unanswered.txt",
               LineStarting(Read(folder_ / "exact.txt"), "web answer fail"));
  std::ofstream(folder_ / "unanswered.txt", std::ios::app) << "web answer fail\n";
  EXPECT_EQ(Replay(folder_ / "unanswered.txt", folder_ / "unanswered.db", &printed, content), 1) << printed;
  EXPECT_NE(printed.find("expect active /Canvas/DialogNoConnection"), std::string::npos) << printed;
}

// Driving in free ride, the player fills the tank by a video and watches it
// to the end: the game stands still behind the advert, so the checks the
// recording writes while it shows are all the same, and the replay, whose
// advert lasts until its `ads end` step, stands still the same seconds.
TEST_F(RecordedPlay, AnAdvertWatchedWhileDrivingHoldsTheGameInThePlayAndTheReplay) {
  const fs::path recording = folder_ / "play.txt", messages = folder_ / "messages.txt";
  Play play({"--scene", "freeride", "--content", (kSource / "content").string(), "--prefs",
             (folder_ / "play.db").string(), "--record", recording.string()},
            messages);
  ASSERT_NE(play.Window(), 0u) << Read(messages);
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay, 2)) << "the rewarded video loads meanwhile";
  play.Point(640, 360);
  play.Do("keydown Up");
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay, 4));
  play.Click(1230, 250);  // the fuel button
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay, 5));
  play.Click(740, 460);  // the refuel offer's video
  ASSERT_TRUE(play.WaitFor(recording, "ads end watched")) << Read(recording);
  const size_t seconds = Count(Read(recording), kSecondOfPlay);
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay, seconds + 2));
  play.Do("keyup Up");
  play.CloseWindow();
  ASSERT_EQ(play.Ended(), 0) << Read(messages);

  // The checks written between the press on the video and its end.
  const std::string written = Read(recording);
  const size_t pressed = written.rfind("up at ", written.find("ads end watched"));
  ASSERT_NE(pressed, std::string::npos) << written;
  std::istringstream lines(written.substr(pressed, written.find("ads end watched") - pressed));
  std::vector<std::string> positions, tanks;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("expect field /Cars/Car0#Transform.position")) positions.push_back(line);
    if (line.starts_with("expect fuel")) tanks.push_back(line);
  }
  ASSERT_GE(positions.size(), 3u) << written;
  for (const std::string& position : positions) EXPECT_EQ(position, positions.front()) << written;
  for (const std::string& tank : tanks) EXPECT_EQ(tank, tanks.front()) << written;
  std::string printed;
  EXPECT_EQ(Replay(recording, folder_ / "replay.db", &printed), 0) << printed << written;
}

// The first pixel of a picture's bottom row middle, as SDL_image reads it.
std::optional<SDL_Color> FootOf(const fs::path& picture) {
  SDL_Surface* read = IMG_Load(picture.c_str());
  if (!read) return std::nullopt;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(read);
  const auto* p = static_cast<const uint8_t*>(rgb->pixels) + (rgb->h - 6) * rgb->pitch + (rgb->w / 2) * 3;
  const SDL_Color colour{p[0], p[1], p[2], 255};
  SDL_FreeSurface(rgb);
  return colour;
}

std::optional<fs::path> Screenshot(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("kerbside-")) return entry.path();
  return std::nullopt;
}

// Writes the scene file whole and at once, as an editor saving it does.
void Save(const fs::path& file, const std::string& text) {
  const fs::path saving = file.string() + ".saving";
  std::ofstream(saving) << text;
  fs::rename(saving, file);
}

TEST_F(RecordedPlay, AWatchedSceneLoadsAgainWhenItsFileChanges) {
  const fs::path content = folder_ / "content";
  fs::copy(kSource / "content", content, fs::copy_options::recursive);
  const fs::path sceneFile = content / "scenes" / "freeride.json";
  nlohmann::json scene = nlohmann::json::parse(Read(sceneFile));

  const fs::path recording = folder_ / "play.txt", messages = folder_ / "messages.txt";
  Play play({"--scene", "freeride", "--watch", "--content", content.string(), "--prefs", (folder_ / "play.db").string(),
             "--record", recording.string(), "--screenshot-dir", folder_.string()},
            messages);
  ASSERT_NE(play.Window(), 0u) << Read(messages);
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay));
  play.Point(640, 360);
  play.Do("keydown Up");
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay, 3));
  play.Do("keyup Up");

  // The start moved in the file: the scene is there again, its car at the new start.
  for (auto& object : scene["objects"])
    if (object["name"] == "StartPoint") object["position"] = {14, 0, 20};
  Save(sceneFile, scene.dump(2));
  ASSERT_TRUE(play.WaitFor(messages, "scenes/freeride.json changed: freeride loaded again")) << Read(messages);
  const size_t seconds = Count(Read(recording), kSecondOfPlay);
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay, seconds + 1));
  std::string written = Read(recording);
  const size_t reloaded = written.rfind("\nscene freeride\n");
  ASSERT_NE(reloaded, std::string::npos) << written;
  EXPECT_NE(written.find("expect field /Cars/Car0#Transform.position ~= [14.0000, 0.0000, 20.0000]", reloaded),
            std::string::npos)
      << written.substr(reloaded);

  // A mistake in the file: its message is told and shown, and the scene stays.
  for (auto& object : scene["objects"])
    if (object["name"] == "Main") object["components"][0]["prefase"] = 1;
  Save(sceneFile, scene.dump(2));
  ASSERT_TRUE(play.WaitFor(messages, "prefase")) << Read(messages);
  EXPECT_NE(Read(messages).find("scenes/freeride.json: /Main: components[0].prefase"), std::string::npos)
      << Read(messages);
  play.Do("key F12");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(static_cast<int>(kLongestWait));
  while (!Screenshot(folder_) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the picture written whole
  const auto picture = Screenshot(folder_);
  ASSERT_TRUE(picture);
  IMG_Init(IMG_INIT_PNG);
  const auto foot = FootOf(*picture);
  ASSERT_TRUE(foot);
  EXPECT_GT(foot->r, 80);
  EXPECT_GT(foot->r, 3 * foot->g) << "the notice's red backdrop at the picture's foot";
  const size_t before = Count(Read(recording), kSecondOfPlay);
  ASSERT_TRUE(play.WaitFor(recording, kSecondOfPlay, before + 1));
  written = Read(recording);
  EXPECT_EQ(written.rfind("\nscene freeride\n"), reloaded) << "no second load";
  EXPECT_NE(written.find("expect scene freeride", written.rfind(kSecondOfPlay)), std::string::npos);

  play.CloseWindow();
  EXPECT_EQ(play.Ended(), 0) << Read(messages);
}

// A recording that cannot be written (a full disk) ends the play with 2 and
// its reason, never as recorded.
TEST_F(RecordedPlay, ARecordingThatCannotBeWrittenEndsThePlayWithItsReason) {
  const fs::path messages = folder_ / "messages.txt";
  Play play({"--scene", "menu", "--content", (kSource / "content").string(), "--prefs", (folder_ / "play.db").string(),
             "--record", "/dev/full"},
            messages);
  EXPECT_EQ(play.Ended(), 2) << Read(messages);
  EXPECT_NE(Read(messages).find("kerbside: cannot write the recording /dev/full: No space left on device"),
            std::string::npos)
      << Read(messages);
}

// A picture the window would read that is no file ends the play before its
// window opens, naming the file, instead of waiting on a pipe for ever.
TEST_F(RecordedPlay, APictureThatIsNoFileEndsThePlayBeforeItStarts) {
  const fs::path content = folder_ / "content";
  fs::copy(kSource / "content", content, fs::copy_options::recursive);
  fs::create_directories(content / "sprites");
  ASSERT_EQ(mkfifo((content / "sprites" / "logo.png").c_str(), 0644), 0);
  const fs::path messages = folder_ / "messages.txt";
  Play play({"--scene", "menu", "--content", content.string(), "--prefs", (folder_ / "play.db").string()}, messages);
  EXPECT_EQ(play.Ended(), 2) << Read(messages);
  EXPECT_NE(Read(messages).find("sprites/logo.png: is a named pipe, not a file"), std::string::npos) << Read(messages);
}

}  // namespace
