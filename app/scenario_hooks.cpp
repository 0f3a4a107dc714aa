#include "scenario_hooks.h"

#include <cmath>
#include <deque>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>

#include "fuel/fuel_service.h"
#include "platform/ads/ad_sdk.h"
#include "platform/engine/engine.h"
#include "platform/core/value.h"
#include "platform/data/prefs_store.h"
#include "platform/services/http.h"
#include "scenes/player_money.h"
#include "scenes/timer.h"

namespace runner {

namespace {

// The adverts the SDK was asked to show, oldest first, while HoldAdverts is
// in force: each waits on a screen nobody looks at for its `ads end` step.
class HeldAdverts {
 public:
  static HeldAdverts& Instance() {
    static HeldAdverts held;
    return held;
  }
  void Hold(std::function<void(platform::ShowOutcome)> finish) {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(finish));
  }
  // False when no advert is held.
  bool EndOldest(platform::ShowOutcome outcome) {
    std::function<void(platform::ShowOutcome)> finish;
    {
      std::lock_guard lock(mutex_);
      if (waiting_.empty()) return false;
      finish = std::move(waiting_.front());
      waiting_.pop_front();
    }
    finish(outcome);
    return true;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    waiting_.clear();
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void(platform::ShowOutcome)>> waiting_;
};

// "ads init ok/fail", "ads fill yes/no", "ads show watched/skipped/failed":
// what the simulated advertising SDK answers from then on.
bool RunAdsStep(const Step& step) {
  platform::AdSdk& sdk = platform::AdSdk::Instance();
  const std::string& choice = step.args.empty() ? std::string() : step.args[0].text;
  if (step.verb == "ads init") {
    sdk.SetInitOutcome(choice == "ok");
    return true;
  }
  if (step.verb == "ads fill") {
    sdk.SetFill(choice == "yes");
    return true;
  }
  if (step.verb == "ads show") {
    if (choice == "watched") sdk.SetShowOutcome(platform::ShowOutcome::Watched);
    else if (choice == "skipped") sdk.SetShowOutcome(platform::ShowOutcome::Skipped);
    else sdk.SetShowOutcome(platform::ShowOutcome::Failed);
    return true;
  }
  // "ads end watched/skipped": the advert held longest ends now, as the
  // player ended it; with none held the replay has gone another way.
  if (step.verb == "ads end") {
    const auto outcome = choice == "watched" ? platform::ShowOutcome::Watched : platform::ShowOutcome::Skipped;
    if (!HeldAdverts::Instance().EndOldest(outcome)) throw ExpectFailed{"no advert on the screen"};
    return true;
  }
  return false;
}

// The script was checked whole before it ran, so its numbers read.
float Number(const Token& token) { return *ParseFloat(token.text); }

bool Holds(float seen, const std::string& op, float wanted) {
  if (op == "~=") return std::fabs(seen - wanted) <= 0.001f;
  if (op == "==") return seen == wanted;
  if (op == "!=") return seen != wanted;
  if (op == "<") return seen < wanted;
  if (op == "<=") return seen <= wanted;
  if (op == ">") return seen > wanted;
  return op == ">=" && seen >= wanted;
}

// "fuel F": the tank level through the service's own setter, with its events
// and refill clock. "expect fuel OP F": the tank level.
bool RunFuelStep(const Step& step) {
  if (step.verb == "fuel") {
    game::FuelService::SetFuel01(Number(step.args[0]));
    return true;
  }
  if (step.verb == "expect fuel") {
    const float level = game::FuelService::Fuel01();
    if (!Holds(level, step.args[0].text, Number(step.args[1])))
      throw ExpectFailed{platform::Value(level).ToString()};
    return true;
  }
  return false;
}

// "web answer ok/fail": the request held longest gets that answer now, as
// the recorded play's did; with none held the replay has gone another way.
void AnswerHeldRequest(bool succeeded) {
  if (!platform::HttpRequest::AnswerOldestHeld(succeeded)) throw ExpectFailed{"no web request waiting for its answer"};
}

// "web ok", "web fail": every request from then on succeeds or fails at
// once, without the network.
bool RunWebStep(const Step& step) {
  if (step.verb == "web ok") platform::HttpRequest::SetAnswers(platform::HttpAnswers::AlwaysSucceed);
  else if (step.verb == "web fail") platform::HttpRequest::SetAnswers(platform::HttpAnswers::AlwaysFail);
  else if (step.verb == "web answer") AnswerHeldRequest(step.args[0].text == "ok");
  else return false;
  return true;
}

// "money N": stored with its digest by the game's own save.
bool RunMoneyStep(const Step& step) {
  if (step.verb != "money") return false;
  game::PlayerMoney::StoreMoney(*ParseInt32(step.args[0].text));
  return true;
}

// What every run starts with: the SDK's defaults and the real network.
void ResetServices() {
  platform::AdSdk::Instance().Reset();
  HeldAdverts::Instance().Clear();
  platform::HttpRequest::SetAnswers(platform::HttpAnswers::RealNetwork);
  platform::HttpRequest::HoldAnswers(false);
}

}  // namespace

void StartGameServices(platform::Engine&) { ResetServices(); }

void HoldAdverts() {
  platform::AdSdk::Instance().SetShowPresenter([](std::string, std::function<void(platform::ShowOutcome)> finish) {
    HeldAdverts::Instance().Hold(std::move(finish));
  });
}

// Nothing goes to the network: until its step answers it, a request has
// the network error it would get, held where the game cannot see it.
void HoldWebAnswers() {
  platform::HttpRequest::SetAnswers(platform::HttpAnswers::AlwaysFail);
  platform::HttpRequest::HoldAnswers(true);
}

// No SDK answer may reach the game once the engine goes away.
void StopGameServices(platform::Engine&) { ResetServices(); }

// The SDK's clock runs with the frames, and every answer due by then arrives
// before the frame, so a script plays out the same on any machine.
void BeforeFrame(platform::Engine& engine, double realDt) {
  platform::AdSdk& sdk = platform::AdSdk::Instance();
  sdk.AdvanceClock(realDt);
  sdk.DeliverDue();
  // The game stands still under an advert, as a phone's does under the
  // advert's own screen.
  engine.SetCovered(sdk.ShowingAdvert());
}

bool RunGameStep(platform::Engine&, const Step& step) {
  return RunFuelStep(step) || RunAdsStep(step) || RunWebStep(step) || RunMoneyStep(step);
}

std::vector<std::string> GameNews::Take(const platform::Engine& engine) {
  std::vector<std::string> lines;
  MoneyNews(lines);
  FuelNews(lines);
  ClockNews(engine, lines);
  return lines;
}

void GameNews::ClockNews(const platform::Engine& engine, std::vector<std::string>& lines) {
  const game::Timer* clock = engine.FindObjectOfType<game::Timer>();
  const bool running = clock && clock->startTimer;
  if (running == clockRunning_) return;
  clockRunning_ = running;
  if (running) lines.push_back("clock started at " + game::FormatClock(clock->timeLeft));
  else if (clock && clock->timeLeft > 0)
    lines.push_back("clock stopped with " + game::FormatClock(clock->timeLeft) + " s left");
  else if (clock) lines.push_back("clock ran out");
}

void GameNews::MoneyNews(std::vector<std::string>& lines) {
  auto& store = platform::PrefsStore::Current();
  if (!store.Contains("money")) return;
  const int32_t money = store.ReadInt("money");
  if (money_ == money) return;
  money_ = money;
  lines.push_back("money " + std::to_string(money));
}

namespace {

// The tank as the service holds it, read by name: its own reading would fill
// a tank nothing has read yet.
float TankLevel() {
  const auto initialized = game::FuelService::ReadableValue("_initialized");
  if (!initialized || !initialized->AsBool()) return 1;
  return game::FuelService::ReadableValue("_fuel01")->AsFloat();
}

struct Quarter {
  float mark;
  const char* name;
};
constexpr Quarter kQuarters[] = {{0.25f, "1/4"}, {0.5f, "1/2"}, {0.75f, "3/4"}};

}  // namespace

void GameNews::FuelNews(std::vector<std::string>& lines) {
  const float before = fuel_, now = TankLevel();
  fuel_ = now;
  const float empty = game::FuelService::kEmptyLevel;
  if (now < before) {
    for (auto q = std::rbegin(kQuarters); q != std::rend(kQuarters); ++q)
      if (before >= q->mark && now < q->mark) lines.push_back(std::string("fuel below ") + q->name);
    if (before > empty && now <= empty) lines.push_back("fuel empty");
  } else if (now > before) {
    for (const Quarter& q : kQuarters)
      if (before < q.mark && now >= q.mark) lines.push_back(std::string("fuel above ") + q.name);
    if (now >= 1) lines.push_back("fuel full");
  }
}

}  // namespace runner
