// kerbside-drive: writes the key presses of a drive along a route, as a
// scenario's steps. It plays a scenario (the drive's beginning) headless,
// then drives on as a player at the keyboard would: it looks at where the
// car it drives is, where it heads and how fast it goes, and presses and
// releases Up, Down, Left and Right; what it pressed, and when, comes out on
// stdout as `press`, `release` and `frames` steps. The same beginning
// followed by those steps replays the drive frame for frame, since the
// runner's frames are the same on every machine.
//
//   kerbside-drive --content content --script begin.txt
//       --route "103,60 103,110,20 120,117" [--speed 30] [--radius 3]
//       [--until near|frozen|swap] [--seconds 120] [--seed 1] [--trace]
//
// The route is a list of ground points "x,z" (world metres), each with the
// speed in km/h to pass it at (",kmh"; --speed when left out). The car
// steers for a point a little ahead of it on the route (further the faster
// it goes), holds the gas below the speed the route asks and brakes well
// above it, slowing in time for a slower point ahead, and keeps its distance
// behind a traffic car (tagged "car") in its way. The drive ends when
// the car is within --radius metres of the route's last point (`near`,
// the default) or once the game freezes (`frozen`: a briefing, a won
// mission), or after --seconds; the keys still held are released there.
// stderr tells the frames driven and where the car ended (with --trace,
// where it is every half second).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "controls/cockpit_support.h"
#include "controls/mobile_buttons.h"
#include "headless.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

using platform::Vec3;

struct RoutePoint {
  float x = 0, z = 0, kmh = 0;
};

struct Options {
  std::filesystem::path content = "content";
  std::filesystem::path script;
  std::vector<RoutePoint> route;
  float kmh = 30;
  float radius = 3;
  enum class Until { Near, Frozen, Swap } until = Until::Near;
  double seconds = 120;
  uint64_t seed = 1;
  bool trace = false;
};

[[noreturn]] void Usage(const std::string& problem) {
  std::cerr << "kerbside-drive: " << problem << "\n"
            << "usage: kerbside-drive --script BEGIN --route \"x,z[,kmh] ...\" [--content DIR] [--speed KMH]\n"
            << "       [--radius M] [--until near|frozen|swap] [--seconds S] [--seed N] [--trace]\n";
  std::exit(2);
}

float Number(const std::string& text, const std::string& what) {
  try {
    size_t used = 0;
    const float v = std::stof(text, &used);
    if (used == text.size() && std::isfinite(v)) return v;
  } catch (const std::exception&) {
  }
  Usage(what + ": not a number: " + text);
}

std::vector<RoutePoint> ParseRoute(const std::string& text, float kmh) {
  std::vector<RoutePoint> route;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    std::vector<std::string> parts;
    std::istringstream fields(word);
    std::string field;
    while (std::getline(fields, field, ',')) parts.push_back(field);
    if (parts.size() < 2 || parts.size() > 3) Usage("--route: a point is x,z or x,z,kmh: " + word);
    route.push_back({Number(parts[0], "--route"), Number(parts[1], "--route"),
                     parts.size() == 3 ? Number(parts[2], "--route") : kmh});
  }
  if (route.empty()) Usage("--route: no points");
  return route;
}

Options Parse(int argc, char** argv) {
  Options o;
  std::string route;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--trace") {
      o.trace = true;
      continue;
    }
    if (i + 1 >= argc) Usage(arg + ": a value is missing");
    const std::string value = argv[++i];
    if (arg == "--content") o.content = value;
    else if (arg == "--script") o.script = value;
    else if (arg == "--route") route = value;
    else if (arg == "--speed") o.kmh = Number(value, arg);
    else if (arg == "--radius") o.radius = Number(value, arg);
    else if (arg == "--until" && value == "near") o.until = Options::Until::Near;
    else if (arg == "--until" && value == "frozen") o.until = Options::Until::Frozen;
    else if (arg == "--until" && value == "swap") o.until = Options::Until::Swap;
    else if (arg == "--seconds") o.seconds = Number(value, arg);
    else if (arg == "--seed") o.seed = static_cast<uint64_t>(Number(value, arg));
    else Usage("unknown option " + arg + " " + value);
  }
  if (o.script.empty()) Usage("--script is needed");
  if (route.empty()) Usage("--route is needed");
  o.route = ParseRoute(route, o.kmh);
  return o;
}

// Drives from the frame after the beginning's end on, writing what it
// presses. The beginning's end is a press of kStartKey, which the game never
// hears. (One run only: the game's process-wide state, the tank among it,
// would not start afresh for a second.)
class DriveHost : public runner::ScenarioHost {
 public:
  static constexpr const char* kStartKey = "F24";

  explicit DriveHost(const Options& options) : o_(options) {}

  void Key(platform::Engine& engine, const std::string& name, bool down) override {
    if (name == kStartKey && start_ < 0) {
      start_ = frame_;
      return;
    }
    ScenarioHost::Key(engine, name, down);
  }

  void Frame(platform::Engine& engine, double dt) override {
    if (frame_ == start_) sinceLastStep_ = 0;
    if (start_ >= 0 && frame_ >= start_ && !done_) Drive(engine, dt);
    ++frame_;
    ++sinceLastStep_;
    ScenarioHost::Frame(engine, dt);
  }

  std::string steps;
  long driven = 0;
  bool reached = false;  // the drive ended as --until asks, not by the time limit
  Vec3 endedAt;

 private:
  static constexpr float kBrakeMs2 = 4;    // slowing for a slower point ahead
  static constexpr float kGap = 9;         // metres to a traffic car ahead, centre to centre
  static constexpr float kWheelbase = 2.6f;
  static constexpr float kSteerDeadBand = 0.12f;
  // A key stays as it is for at least this many frames, as a finger does.
  static constexpr long kLeastKeyFrames = 8;

  void Drive(platform::Engine& engine, double dt) {
    platform::GameObject* car = game::FindDrivenCar(engine);
    if (!car) return;
    auto* controller = car->GetComponent<platform::VehicleController>();
    const Vec3 at = car->transform().position();
    endedAt = at;
    const bool frozen = engine.time().timeScale() < 1e-3f;
    const RoutePoint& last = o_.route.back();
    // Near the last point on the way to it, not on the way past it earlier.
    const bool near = started_ && index_ + 2 >= Points() && std::hypot(at.x - last.x, at.z - last.z) <= o_.radius;
    const bool outOfTime = static_cast<double>(frame_ - start_) * dt >= o_.seconds;
    if (!firstCar_) firstCar_ = car;
    const bool ended = o_.until == Options::Until::Near     ? near
                       : o_.until == Options::Until::Frozen ? frozen
                                                            : car != firstCar_;
    if (ended || outOfTime) {
      reached = ended;
      Finish(engine);
      return;
    }
    ++driven;
    const float kmh = controller ? controller->speedKmh() : 0;
    if (o_.trace && driven % 30 == 0)
      std::cerr << "  " << static_cast<double>(driven) / 60 << " s: at " << at.x << ", " << at.z << ", " << kmh
                << " km/h" << (frozen ? ", frozen" : "") << "\n";
    if (frozen) return;
    Vec3 forward = car->transform().forward();
    forward.y = 0;
    Steer(engine, at, forward.Normalized(), kmh);
    Throttle(engine, at, kmh);
  }

  RoutePoint Origin(Vec3 at) {
    if (!started_) {
      origin_ = {at.x, at.z, o_.route.front().kmh};
      started_ = true;
    }
    return origin_;
  }

  // The route as the car drives it: where it started, then the points.
  RoutePoint PointAt(size_t i) const { return i == 0 ? origin_ : o_.route[i - 1]; }
  size_t Points() const { return o_.route.size() + 1; }

  // The point to steer for, `ahead` metres on along the route from the
  // place on it nearest the car.
  RoutePoint LookAhead(Vec3 at, float ahead) {
    Origin(at);
    // Nearest place on the route beyond the segment reached so far.
    while (index_ + 2 < Points()) {
      const RoutePoint a = PointAt(index_), b = PointAt(index_ + 1);
      const float dx = b.x - a.x, dz = b.z - a.z;
      const float along = ((at.x - a.x) * dx + (at.z - a.z) * dz) / std::max(dx * dx + dz * dz, 1e-6f);
      if (along < 1) break;
      ++index_;
    }
    const RoutePoint a = PointAt(index_), b = PointAt(index_ + 1);
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float length = std::max(std::hypot(dx, dz), 1e-6f);
    float along = std::clamp(((at.x - a.x) * dx + (at.z - a.z) * dz) / (length * length), 0.0f, 1.0f) * length;
    size_t i = index_;
    float remaining = ahead;
    while (true) {
      const RoutePoint p = PointAt(i), q = PointAt(i + 1);
      const float len = std::max(std::hypot(q.x - p.x, q.z - p.z), 1e-6f);
      if (along + remaining <= len || i + 2 >= Points()) {
        const float t = std::min((along + remaining) / len, 1.0f);
        return {p.x + (q.x - p.x) * t, p.z + (q.z - p.z) * t, q.kmh};
      }
      remaining -= len - along;
      along = 0;
      ++i;
    }
  }

  void Steer(platform::Engine& engine, Vec3 at, Vec3 forward, float kmh) {
    const float ms = kmh / 3.6f;
    const float ahead = std::max(6.0f, ms * 1.1f);
    const RoutePoint target = LookAhead(at, ahead);
    const float tx = target.x - at.x, tz = target.z - at.z;
    const float distance = std::max(std::hypot(tx, tz), 1e-3f);
    // Signed angle from the heading to the target, positive to the right.
    const float right = forward.z * tx - forward.x * tz;  // right of heading (x, z) is (z, -x)
    const float ahead2 = forward.x * tx + forward.z * tz;
    const float alpha = std::atan2(right, ahead2);
    const float curvature = 2 * std::sin(alpha) / distance;
    const float wheel = std::atan(curvature * kWheelbase) * 57.29578f;
    auto* controller = game::FindDrivenCar(engine)->GetComponent<platform::VehicleController>();
    const float steerDegrees = controller ? std::max(controller->steerDegrees, 1.0f) : 35;
    const float share = game::MobileButtons::ArrowSteerShare(kmh);
    const float wanted = std::clamp(wheel / steerDegrees / share, -1.0f, 1.0f);
    const float now = ArrowsNow(engine);
    bool right2 = right_, left2 = left_;
    if (wanted > kSteerDeadBand) {
      left2 = false;
      if (now < wanted - kSteerDeadBand) right2 = true;
      else if (now > wanted) right2 = false;
    } else if (wanted < -kSteerDeadBand) {
      right2 = false;
      if (now > wanted + kSteerDeadBand) left2 = true;
      else if (now < wanted) left2 = false;
    } else {
      right2 = left2 = false;
    }
    SetKey(engine, "Right", right_, right2);
    SetKey(engine, "Left", left_, left2);
  }

  void Throttle(platform::Engine& engine, Vec3 at, float kmh) {
    // The speed asked for: this segment's, or less where a slower point ahead needs braking for.
    float wanted = PointAt(index_ + 1).kmh / 3.6f;
    float distance = std::hypot(PointAt(index_ + 1).x - at.x, PointAt(index_ + 1).z - at.z);
    for (size_t i = index_ + 1; i < Points(); ++i) {
      if (i > index_ + 1) distance += std::hypot(PointAt(i).x - PointAt(i - 1).x, PointAt(i).z - PointAt(i - 1).z);
      const float slow = PointAt(i).kmh / 3.6f;
      wanted = std::min(wanted, std::sqrt(slow * slow + 2 * kBrakeMs2 * distance));
    }
    wanted = std::min(wanted, TrafficAllows(engine, at));
    const float wantedKmh = wanted * 3.6f;
    bool gas = gas_, brake = brake_;
    if (kmh < wantedKmh - 4) gas = true;
    else if (kmh > wantedKmh) gas = false;
    if (kmh > wantedKmh + 5 && kmh > 3) brake = true;
    else if (kmh < wantedKmh + 1 || kmh < 3) brake = false;
    if (brake) gas = false;
    SetKey(engine, "Up", gas_, gas);
    SetKey(engine, "Down", brake_, brake);
  }

  // The speed (m/s) that keeps a gap to the nearest traffic car ahead in the car's way.
  float TrafficAllows(platform::Engine& engine, Vec3 at) const {
    platform::GameObject* self = game::FindDrivenCar(engine);
    Vec3 forward = self->transform().forward();
    forward.y = 0;
    forward = forward.Normalized();
    float allowed = 1e9f;
    for (platform::GameObject* other : engine.FindAllWithTag("car")) {
      const Vec3 d = other->transform().position() - at;
      const float ahead = d.x * forward.x + d.z * forward.z;
      const float aside = std::fabs(d.x * forward.z - d.z * forward.x);
      if (ahead <= 0 || ahead > 30 || aside > 2.6f) continue;
      allowed = std::min(allowed, std::max(0.0f, (ahead - kGap) * 0.6f));
    }
    return allowed;
  }

  float ArrowsNow(platform::Engine& engine) const {
    for (game::MobileButtons* panel : engine.FindObjectsOfType<game::MobileButtons>())
      return panel->rightInput - panel->leftInput;
    return 0;
  }

  void SetKey(platform::Engine& engine, const char* name, bool& held, bool wanted, bool now = false) {
    if (held == wanted) return;
    long& since = changed_[name];
    if (!now && frame_ - since < kLeastKeyFrames) return;
    since = frame_;
    Flush();
    held = wanted;
    Key(engine, name, wanted);
    steps += std::string(wanted ? "press " : "release ") + name + "\n";
  }

  void Flush() {
    if (sinceLastStep_ > 0 && frame_ > start_) steps += "frames " + std::to_string(sinceLastStep_) + "\n";
    sinceLastStep_ = 0;
  }

  void Finish(platform::Engine& engine) {
    Flush();
    SetKey(engine, "Up", gas_, false, true);
    SetKey(engine, "Down", brake_, false, true);
    SetKey(engine, "Left", left_, false, true);
    SetKey(engine, "Right", right_, false, true);
    done_ = true;
  }

  const Options& o_;
  long start_ = -1;
  const platform::GameObject* firstCar_ = nullptr;
  long frame_ = 0;
  long sinceLastStep_ = 0;
  bool done_ = false;
  bool started_ = false;
  RoutePoint origin_;
  size_t index_ = 0;
  bool gas_ = false, brake_ = false, left_ = false, right_ = false;
  std::map<std::string, long> changed_;  // the frame each key last went down or up
};

std::filesystem::path Scratch(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("kerbside-drive-" + std::to_string(::getpid()) + "-" + name);
}

int Run(const Options& o, const std::filesystem::path& script, runner::ScenarioHost& host) {
  runner::RunOptions run;
  run.content = o.content;
  run.prefs = Scratch("prefs.db");
  std::filesystem::remove(run.prefs);
  run.script = script;
  run.seed = o.seed;
  std::ostringstream out, err;
  const int code = runner::RunScenario(run, host, out, err);
  std::filesystem::remove(run.prefs);
  if (code != 0) std::cerr << out.str() << err.str();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  std::ifstream in(o.script);
  if (!in) Usage("cannot read " + o.script.string());
  std::stringstream begin;
  begin << in.rdbuf();
  const std::filesystem::path whole = Scratch("script.txt");
  std::ofstream(whole) << begin.str() << "\npress " << DriveHost::kStartKey << "\nframes "
                       << static_cast<long>(o.seconds * 60) + 2 << "\n";
  DriveHost driving(o);
  const int code = Run(o, whole, driving);
  std::filesystem::remove(whole);
  if (code != 0) {
    std::cerr << "kerbside-drive: the beginning does not run to its end\n";
    return code;
  }
  std::cout << driving.steps;
  std::cerr << "kerbside-drive: " << driving.driven << " frames (" << static_cast<double>(driving.driven) / 60
            << " s), the car ended at " << driving.endedAt.x << ", " << driving.endedAt.z << "\n";
  if (!driving.reached) {
    std::cerr << "kerbside-drive: the drive did not end as --until asks within " << o.seconds << " s\n";
    return 1;
  }
  return 0;
}
