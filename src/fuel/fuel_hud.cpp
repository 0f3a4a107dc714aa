/*
 * Translates the fuel service's events into panels, bar and countdown text, and the refuel buttons
 * into a rewarded video. OnCreated subscribes first and then calls the same handlers itself, so
 * the display also fits a tank that was low or empty beforehand. OnEmpty starts a countdown
 * routine that pings the service until the tank is no longer empty or the wait is over.
 * emptyAutoRefillCR tells whether that routine runs, and starting, stopping and the routine's own
 * end all keep it up to date.
 */
#include "fuel/fuel_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "fuel/fuel_service.h"
#include "platform/core/world.h"

namespace game {

namespace {

// Held while a countdown is being started: its first step runs inside
// StartRoutine and may already end it, leaving the handle none.
constexpr platform::RoutineHandle kStartingRoutine{std::numeric_limits<uint64_t>::max()};
// Far beyond any refill delay; keeps the whole-number conversion defined.
constexpr double kMaxShownSeconds = 1e9;

long long WholeSecondsUp(float seconds) {
  // NaN is sorted out first because clamp does not catch it, and converting it to a whole number
  // would be undefined.
  const double s = std::isnan(seconds) ? 0.0 : std::clamp<double>(seconds, 0.0, kMaxShownSeconds);
  // Rounding up keeps a countdown from showing 0 while time is left: 0.2 gives 1.
  return static_cast<long long>(std::ceil(s));
}

void SetShown(const platform::Ref<platform::GameObject>& panel, bool shown) {
  if (platform::GameObject* o = panel.get()) o->SetActive(shown);
}

bool IsShown(const platform::Ref<platform::GameObject>& panel) {
  const platform::GameObject* o = panel.get();
  return o && o->activeSelf();
}

void SetText(const platform::Ref<platform::Text>& widget, const std::string& text) {
  if (platform::Text* t = widget.get()) t->text = text;
}

}  // namespace

void FuelHud::Describe(platform::TypeBuilder<FuelHud>& t) {
  t.Setting("fuelBar", &FuelHud::fuelBar);
  t.Setting("warnPanel", &FuelHud::warnPanel);
  t.Setting("emptyPanel", &FuelHud::emptyPanel);
  t.Setting("nowPanel", &FuelHud::nowPanel);
  t.Setting("warnRefuelBtn", &FuelHud::warnRefuelBtn);
  t.Setting("emptyRefuelBtn", &FuelHud::emptyRefuelBtn);
  t.Setting("nowRefuelBtn", &FuelHud::nowRefuelBtn);
  t.Setting("warnCountdownText", &FuelHud::warnCountdownText);
  t.Setting("failedDialog", &FuelHud::failedDialog);
  t.Setting("fuelOkColor", &FuelHud::fuelOkColor);
  t.Setting("fuelWarnColor", &FuelHud::fuelWarnColor);
  t.Setting("emptyAutoRefillText", &FuelHud::emptyAutoRefillText);
  t.Readable("emptyAutoRefillCR", [](const FuelHud& hud) { return static_cast<bool>(hud.emptyAutoRefillCR); });
  t.Readable("adsAdapter", [](const FuelHud& hud) { return static_cast<bool>(hud.adsAdapter); });
  t.Message("OnFuelChanged", &FuelHud::OnFuelChanged);
  t.Message("OnWarn", &FuelHud::OnWarn);
  t.Message("OnEmpty", &FuelHud::OnEmpty);
  t.Message("OnAutoRefillTick", &FuelHud::OnAutoRefillTick);
  t.Message("OnAutoRefilled", &FuelHud::OnAutoRefilled);
  t.Message("RefuelFromAd", &FuelHud::RefuelFromAd);
  t.Message("OpenDialogRefuelNow", &FuelHud::OpenDialogRefuelNow);
  t.Message("SyncPanelsOnSceneEnter", &FuelHud::SyncPanelsOnSceneEnter);
  t.Message("StartEmptyAutoRefillCountdown", &FuelHud::StartEmptyAutoRefillCountdown);
  t.Message("StopEmptyAutoRefillCountdown", &FuelHud::StopEmptyAutoRefillCountdown);
}

// ---- lifecycle -----------------------------------------------------------------

void FuelHud::OnCreated() {
  HidePanels();
  changedSubscription_ = FuelService::OnFuelChanged01.SubscribeScoped([this](float f01) { OnFuelChanged(f01); });
  warnSubscription_ = FuelService::OnWarn.SubscribeScoped([this](float s) { OnWarn(s); });
  emptySubscription_ = FuelService::OnEmpty.SubscribeScoped([this] { OnEmpty(); });
  refillTickSubscription_ = FuelService::OnAutoRefillTick.SubscribeScoped([this](float s) { OnAutoRefillTick(s); });
  refilledSubscription_ = FuelService::OnAutoRefilled.SubscribeScoped([this] { OnAutoRefilled(); });
  AddRefuelListener(warnRefuelBtn, warnListener_);
  AddRefuelListener(emptyRefuelBtn, emptyListener_);
  AddRefuelListener(nowRefuelBtn, nowListener_);
  SetText(emptyAutoRefillText, "");
  // The first read of the level in a run raises OnFuelChanged01 as well.
  OnFuelChanged(FuelService::Fuel01());
  // The service raises its warning and empty events from Tick only and at most once per cycle, so
  // a HUD created later in that cycle has to look at the tank itself.
  SyncPanelsOnSceneEnter();
}

void FuelHud::OnDestroyed() {
  changedSubscription_.Reset();
  warnSubscription_.Reset();
  emptySubscription_.Reset();
  refillTickSubscription_.Reset();
  refilledSubscription_.Reset();
  RemoveRefuelListener(warnRefuelBtn, warnListener_);
  RemoveRefuelListener(emptyRefuelBtn, emptyListener_);
  RemoveRefuelListener(nowRefuelBtn, nowListener_);
  StopEmptyAutoRefillCountdown();
}

void FuelHud::AddRefuelListener(const platform::Ref<platform::Button>& button, platform::ListenerId& id) {
  platform::Button* b = button.get();
  if (!b) return;
  platform::Ref<FuelHud> self(this);
  id = b->onClick.AddListener([self] {
    // The click holds a checked reference instead of a bare pointer, so a button that outlives the
    // HUD does nothing.
    if (FuelHud* hud = self.get()) hud->RefuelFromAd();
  });
}

void FuelHud::RemoveRefuelListener(const platform::Ref<platform::Button>& button, platform::ListenerId id) {
  if (platform::Button* b = button.get()) b->onClick.RemoveListener(id);
}

// ---- panels --------------------------------------------------------------------

void FuelHud::HidePanels() {
  SetShown(warnPanel, false);
  SetShown(emptyPanel, false);
  SetShown(nowPanel, false);
}

void FuelHud::SyncPanelsOnSceneEnter() {
  HidePanels();
  // Empty is tested first because an empty tank also lies within the warning's limit and would
  // otherwise get the warning panel.
  if (FuelService::IsEmpty()) OnEmpty();
  else if (FuelService::SecondsLeft() <= FuelService::WARN_SECONDS) OnWarn(FuelService::SecondsLeft());
}

void FuelHud::OnFuelChanged(float f01) {
  if (platform::Image* bar = fuelBar.get()) {
    bar->fillAmount = f01;
    // The limit is 30 / 180, about 0.167 of a tank: a level of 0.15 (27 s) gets the warning color,
    // 0.2 (36 s) the normal one.
    bar->color = f01 <= FuelService::WARN_SECONDS / FuelService::TOTAL_SECONDS ? fuelWarnColor : fuelOkColor;
  }
  if (f01 > 0 && IsShown(emptyPanel)) SetShown(emptyPanel, false);
  // The level is turned into seconds to compare it with the warning's limit: 0.5 is 90 s and hides
  // the panel, 0.1 is 18 s and leaves it up.
  if (f01 * FuelService::TOTAL_SECONDS > FuelService::WARN_SECONDS && IsShown(warnPanel)) SetShown(warnPanel, false);
  // Any change of level wipes the countdown text; a countdown that is still running writes it
  // again at its next step.
  SetText(emptyAutoRefillText, "");
}

void FuelHud::OnWarn(float secondsLeft) {
  // The refuel-now offer gives way to the warning, just as OpenDialogRefuelNow refuses to open it
  // over a warning or empty panel.
  if (IsShown(nowPanel)) SetShown(nowPanel, false);
  SetShown(warnPanel, true);
  SetText(warnCountdownText, FormatWarnSeconds(secondsLeft));
}

void FuelHud::OnEmpty() {
  if (IsShown(nowPanel)) SetShown(nowPanel, false);
  if (IsShown(warnPanel)) SetShown(warnPanel, false);
  SetShown(emptyPanel, true);
  // Started after the panel is shown, since the first step runs at once and may already fill the
  // text or end the countdown.
  StartEmptyAutoRefillCountdown();
}

void FuelHud::OpenDialogRefuelNow() {
  if (IsShown(warnPanel) || IsShown(emptyPanel)) return;
  SetShown(nowPanel, true);
}

// ---- the automatic-refill countdown --------------------------------------------

void FuelHud::StartEmptyAutoRefillCountdown() {
  // An earlier countdown is ended first, so repeated calls leave one routine running, not two.
  StopEmptyAutoRefillCountdown();
  emptyAutoRefillCR = kStartingRoutine;
  const platform::RoutineHandle started = StartRoutine(EmptyAutoRefillCR());
  // If the first step ended the countdown, the handle is none by now and must stay so; storing the
  // started handle would make a finished routine look like a running one.
  if (emptyAutoRefillCR == kStartingRoutine) emptyAutoRefillCR = started;
}

void FuelHud::StopEmptyAutoRefillCountdown() {
  if (emptyAutoRefillCR) StopRoutine(emptyAutoRefillCR);
  emptyAutoRefillCR = {};
}

platform::Routine FuelHud::EmptyAutoRefillCR() {
  while (FuelService::IsEmpty()) {
    // The ping comes before the time is read, so a refill that falls due in this step already
    // counts in the value shown.
    FuelService::AutoRefillPing();
    const float s = FuelService::AutoRefillSecondsLeft();
    // A negative time stands for no refill to wait for: it clears the text, and the test below
    // then ends the countdown. 12.3 shows "Auto-refill in 00:13", and 0 shows "00:00" once before
    // the end.
    SetText(emptyAutoRefillText, s >= 0 ? kCountdownPrefix + FormatTime(s) : "");
    if (s <= 0) break;
    co_await platform::Wait(kStepSeconds);
  }
  // Each way out of the loop passes here, so the handle does not outlive the routine.
  emptyAutoRefillCR = {};
}

std::string FuelHud::FormatTime(float seconds) {
  const long long n = WholeSecondsUp(seconds);
  char text[48];
  // Minutes are not split into hours: 3600 gives "60:00". The largest value let through, 1e9
  // seconds, gives "16666666:40", which fits the buffer easily.
  std::snprintf(text, sizeof text, "%02lld:%02lld", n / 60, n % 60);
  return text;
}

std::string FuelHud::FormatWarnSeconds(float seconds) { return std::to_string(WholeSecondsUp(seconds)); }

void FuelHud::OnAutoRefillTick(float secondsLeft) {
  SetText(emptyAutoRefillText, kCountdownPrefix + FormatTime(secondsLeft));
}

void FuelHud::OnAutoRefilled() {
  SetShown(emptyPanel, false);
  // Ends the routine at once instead of leaving it to find the tank filled at its next step.
  StopEmptyAutoRefillCountdown();
}

// ---- refuel by video -----------------------------------------------------------

void FuelHud::RefuelFromAd() {
  if (!adsAdapter) return;
  // The answer may come frames later, when this HUD may be gone (the scene
  // changed): a video watched to the end fills the tank all the same.
  platform::Ref<FuelHud> self(this);
  adsAdapter->ShowRewardAd([self](bool success) {
    // The tank is filled before the HUD is told, so the fuel events have already updated bar and
    // panels when OnRewardAnswer runs.
    if (success) FuelService::RefuelFull();
    if (FuelHud* hud = self.get()) hud->OnRewardAnswer(success);
  });
}

void FuelHud::OnRewardAnswer(bool success) {
  if (success) {
    // Also closes the refuel-now panel, which OnFuelChanged does not touch.
    HidePanels();
    return;
  }
  ConfirmDialog* dialog = failedDialog.get();
  // Without a dialog to explain the failure, the panels stay as they are and the player can press
  // the button again.
  if (!dialog) return;
  // This hides the empty panel but does not stop its countdown, so the automatic refill is still
  // pinged.
  HidePanels();
  dialog->gameObject().SetActive(true);
  dialog->Ask(kNoAdTitle, kNoAdMessage, [](bool) {});
}

}  // namespace game
