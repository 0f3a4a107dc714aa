#include "scenario_hooks.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

#include "fuel/fuel_service.h"
#include "platform/ads/ad_sdk.h"
#include "platform/core/engine.h"
#include "platform/core/value.h"
#include "platform/data/prefs_store.h"
#include "platform/services/http.h"
#include "scenes/player_money.h"

namespace runner {

namespace {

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
  return false;
}

// strtof rather than stof: a number out of range is held at its limit, not thrown.
float Number(const Token& token) { return std::strtof(token.text.c_str(), nullptr); }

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

// "web ok", "web fail": every request from then on succeeds or fails at
// once, without the network.
bool RunWebStep(const Step& step) {
  if (step.verb == "web ok") platform::HttpRequest::SetAnswers(platform::HttpAnswers::AlwaysSucceed);
  else if (step.verb == "web fail") platform::HttpRequest::SetAnswers(platform::HttpAnswers::AlwaysFail);
  else return false;
  return true;
}

// "money N": stored with its digest by the game's own save.
bool RunMoneyStep(const Step& step) {
  if (step.verb != "money") return false;
  game::PlayerMoney::StoreMoney(static_cast<int>(std::stoll(step.args[0].text)));
  return true;
}

// What every run starts with: the SDK's defaults and the real network.
void ResetServices() {
  platform::AdSdk::Instance().Reset();
  platform::HttpRequest::SetAnswers(platform::HttpAnswers::RealNetwork);
}

}  // namespace

void StartGameServices(platform::Engine&) { ResetServices(); }

// No SDK answer may reach the game once the engine goes away.
void StopGameServices(platform::Engine&) { ResetServices(); }

// The SDK's clock runs with the frames, and every answer due by then arrives
// before the frame, so a script plays out the same on any machine.
void BeforeFrame(platform::Engine&, double realDt) {
  platform::AdSdk& sdk = platform::AdSdk::Instance();
  sdk.AdvanceClock(realDt);
  sdk.DeliverDue();
}

bool RunGameStep(platform::Engine&, const Step& step) {
  return RunFuelStep(step) || RunAdsStep(step) || RunWebStep(step) || RunMoneyStep(step);
}

std::vector<std::string> GameNews::Take() {
  std::vector<std::string> lines;
  MoneyNews(lines);
  FuelNews(lines);
  return lines;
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
