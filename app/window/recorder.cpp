/*
 * Writes a play as the text steps of a scenario script. Events become lines at once, while frames
 * are only counted; each step first writes out the frames counted before it, so that it stands at
 * the point of the play where it happened. Begin comes first, SceneLoaded before the frame its
 * step stands for, FrameRan after each frame, and Finish last. Once a second, and at the end, the
 * game's present values are written as expect steps.
 */
#include "window/recorder.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdio>

#include "controls/cockpit_support.h"
#include "fuel/fuel_service.h"
#include "platform/core/compat.h"
#include "platform/engine/engine.h"
#include "platform/data/prefs_store.h"
#include "platform/services/clock.h"
#include "scenario.h"
#include "window/display_mode.h"

namespace window {
namespace {

// A text in double quotes, as a step reads it back.
std::string Quoted(const std::string& text) {
  // Only quotes and backslashes are escaped. A line break would go through as it is and split the
  // step, which is why stored texts with line breaks are left out before they get here.
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// A script word: bare when it reads back as itself, otherwise in double quotes.
std::string Word(const std::string& text) {
  // An empty word would vanish from the line and a leading # would look like a comment, so both
  // are quoted. A # further in is harmless: Car#Transform.position stays bare.
  const bool bare = !text.empty() && text[0] != '#' && text.find_first_of(" \t\"\\[]") == std::string::npos;
  return bare ? text : Quoted(text);
}

// The shortest text that reads back as the same float.
std::string Number(float value) {
  char text[32];
  const auto end = platform::ToChars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// Microseconds, without the zeros at the end: 0.016667, 0.5, 1.
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", seconds);
  std::string s = text;
  // There are always six decimals, so the stripping stops at the point at the latest and leaves
  // the whole part alone: 10.000000 becomes "10." and then "10", 0.500000 becomes 0.5.
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// Four decimals: a check holds within 0.001, and a replay gives the same values.
std::string Close(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
  return text;
}

std::string StoredValue(const std::variant<int32_t, std::string>& value) {
  if (const auto* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
  return Quoted(std::get<std::string>(value));
}

}  // namespace

Recorder::Recorder(std::filesystem::path file) : file_(std::move(file)), out_(file_, std::ios::trunc) {
  if (!out_) throw RecordError("cannot write the recording " + file_.string());
}

// Reached with the file still open when Finish was not called. The frames still counted are
// written, so the script covers the play up to that point.
Recorder::~Recorder() {
  if (!out_.is_open()) return;
  FlushFrames();
  out_.close();
}

void Recorder::Begin(platform::Engine& engine) {
  out_ << "# A play of Kerbside, recorded by `kerbside play --record` at "
       << runner::FormatUtcTime(platform::Clock::UtcNow()) << ".\n"
       << "# Replay it on a fresh store, which the steps below fill:\n"
       << "#   kerbside run --script " << file_.filename().string() << " --prefs NEW_FILE [--content DIR]\n"
       << "# Input steps are written as they reached the game; the checks come after every second of play.\n";
  Line("seed " + std::to_string(engine.random().seed()));
  // The stream buffers what it is given, so a failed write may show only once it is flushed.
  out_.flush();
  CheckWritten();
  Line("clock at " + runner::FormatUtcTime(platform::Clock::UtcNow()));
  // Kept for the whole play: WriteChangedKeys compares the store with it at the end.
  storedAtStart_ = StoredKeys();
  for (const auto& [key, value] : storedAtStart_) {
    const bool number = std::holds_alternative<int32_t>(value);
    if (!number && std::get<std::string>(value).find_first_of("\r\n") != std::string::npos) {
      out_ << "# " << Word(key) << " holds a text of several lines, which a step cannot write\n";
      continue;
    }
    Line(std::string(number ? "pref int " : "pref str ") + Word(key) + " " + StoredValue(value));
  }
}

void Recorder::SceneLoaded(const std::string& name, double frameTime) {
  // The frame time has to stand before the scene step, since that step already runs a frame with
  // it.
  SetFrameTime(frameTime);
  Line("scene " + name);
  sceneFrameNext_ = true;
}

void Recorder::Pointer(PointerAction action, int finger, platform::Vec2 at) {
  // Indexed by the value of the action, so the order must follow that of the enumerators.
  static constexpr const char* kVerbs[] = {"down at ", "move at ", "up at "};
  std::string step = kVerbs[static_cast<int>(action)] + Number(at.x) + " " + Number(at.y);
  if (finger != 0) step += " finger " + std::to_string(finger);
  Line(step);
}

void Recorder::Key(const std::string& name, bool down) { Line((down ? "press " : "release ") + Word(name)); }

void Recorder::Axis(const std::string& name, float value) { Line("axis " + Word(name) + " " + Number(value)); }

void Recorder::AdvertEnded(platform::ShowOutcome outcome) {
  Line(outcome == platform::ShowOutcome::Watched ? "ads end watched" : "ads end skipped");
}

void Recorder::WebAnswered(bool succeeded) { Line(succeeded ? "web answer ok" : "web answer fail"); }

void Recorder::FrameRan(platform::Engine& engine, double frameTime) {
  // The scene step runs this frame by itself; counting it as well would make the replay one frame
  // too long.
  if (sceneFrameNext_) {
    sceneFrameNext_ = false;
  } else {
    // Must come before the count goes up, because a new time first writes out the frames that ran
    // with the old one. Ten frames at 0.016667 and then one at 0.02 give "frames 10" and "dt
    // 0.02", with one frame left waiting.
    SetFrameTime(frameTime);
    ++pendingFrames_;
  }
  playedSeconds_ += frameTime;
  secondsSinceChecks_ += frameTime;
  // The small margin lets a sum that falls just short of a second by rounding count as whole. At
  // 0.016667 a frame, 59 frames make 0.983353 and 60 make 1.00002, so the checks come after the
  // 60th.
  if (secondsSinceChecks_ + 1e-9 < kSecondsBetweenChecks) return;
  secondsSinceChecks_ = 0;
  char heading[64];
  std::snprintf(heading, sizeof heading, "after %.0f s of play", playedSeconds_);
  WriteChecks(engine, heading);
  out_.flush();
  CheckWritten();
}

void Recorder::Finish(platform::Engine& engine) {
  // After a first Finish the file is closed, so a second call does nothing, and neither does the
  // destructor.
  if (!out_.is_open()) return;
  WriteChecks(engine, "at the end");
  WriteChangedKeys();
  // Closing writes out what is still buffered, so the check has to come after it to see a failure
  // there.
  out_.close();
  CheckWritten();
}

// A recording that cannot be written whole (a full disk) ends the play with
// the reason, never as recorded.
void Recorder::CheckWritten() {
  if (out_) return;
  const int cause = errno != 0 ? errno : EIO;
  throw RecordError("cannot write the recording " + file_.string() + ": " + std::strerror(cause));
}

// ---- writing ---------------------------------------------------------------------

void Recorder::Line(const std::string& step) {
  FlushFrames();
  out_ << step << "\n";
}

void Recorder::FlushFrames() {
  if (pendingFrames_ == 0) return;
  // A step runs at most an hour of frames.
  while (pendingFrames_ > 0) {
    const long frames = std::min(pendingFrames_, runner::kMostFrames);
    out_ << "frames " << frames << "\n";
    pendingFrames_ -= frames;
  }
}

void Recorder::SetFrameTime(double frameTime) {
  // frameTime_ starts at 0, so the first real frame time is always written. Seconds keeps six
  // decimals; a time finer than a microsecond would be replayed slightly off.
  if (frameTime == frameTime_) return;
  frameTime_ = frameTime;
  Line("dt " + Seconds(frameTime));
}

void Recorder::WriteChecks(platform::Engine& engine, const std::string& heading) {
  // The frames must stand before the heading, so that the checks below it apply to the state after
  // them.
  FlushFrames();
  out_ << "# " << heading << "\n";
  Line("expect scene " + engine.sceneName());
  auto& store = platform::PrefsStore::Current();
  // ReadString gives the marker back when there is no text under the key. That is also so for a
  // missing key, hence the question to Contains first.
  if (store.Contains("money") && store.ReadString("money", "\x01") == "\x01")
    Line("expect pref money == " + std::to_string(store.ReadInt("money")));
  // Looked at only once the game has read the tank: the first reading fills it.
  const auto tankRead = game::FuelService::ReadableValue("_initialized");
  if (tankRead && tankRead->AsBool()) Line("expect fuel ~= " + Close(game::FuelService::Fuel01()));
  const platform::GameObject* car = game::FindPlayerCar(engine);
  // A path that leads to another object first cannot name the car.
  if (car && engine.FindByPath(car->Path()) == car) {
    const platform::Vec3 at = car->transform().position();
    // The path and the field are quoted as one word: a car at "My Car" gives "My
    // Car#Transform.position" within one pair of quotes.
    Line("expect field " + Word(car->Path() + "#Transform.position") + " ~= [" + Close(at.x) + ", " + Close(at.y) +
         ", " + Close(at.z) + "]");
  }
}

void Recorder::WriteChangedKeys() {
  for (const auto& [key, value] : StoredKeys()) {
    const auto before = storedAtStart_.find(key);
    // Values of different kinds are unequal, so a key that went from the number 5 to the text "5"
    // counts as changed. The loop runs over the keys held now, so one that was deleted during the
    // play gets no check.
    if (before != storedAtStart_.end() && before->second == value) continue;
    if (key == kFullscreenKey) continue;
    if (std::holds_alternative<std::string>(value) &&
        std::get<std::string>(value).find_first_of("\r\n") != std::string::npos)
      continue;
    Line("expect pref " + Word(key) + " == " + StoredValue(value));
  }
}

std::map<std::string, Recorder::Stored> Recorder::StoredKeys() {
  auto& store = platform::PrefsStore::Current();
  // A key holds a text or a whole number; a marker no game writes tells which.
  const std::string noText = "\x01";
  std::map<std::string, Stored> keys;
  for (const std::string& key : store.Keys()) {
    std::string text = store.ReadString(key, noText);
    if (text == noText) keys.emplace(key, store.ReadInt(key));
    else keys.emplace(key, std::move(text));
  }
  return keys;
}

}  // namespace window
