/*
 * Turns requests from the mission scene into changes on linked interface objects: texts, panels,
 * buttons and pop-up messages. The money, timer and speed texts are looked up once at creation and
 * reused, while the award and briefing parts are looked up at each call. A display object that is
 * not linked is skipped, so a scene may leave parts of the HUD out. Nothing here touches time,
 * money or the mission's state; callers change those themselves and use this class to show the
 * outcome.
 */
#include "scenes/gui_controller.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

namespace {

// Null stands both for an unlinked object and for one without a text of its own, so callers need a
// single check.
platform::Text* TextOf(const platform::Ref<platform::GameObject>& object) {
  return object ? object->GetComponent<platform::Text>() : nullptr;
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

bool ActiveSelf(const platform::Ref<platform::GameObject>& object) { return object && object->activeSelf(); }

}  // namespace

void GUIController::Describe(platform::TypeBuilder<GUIController>& t) {
  t.Setting("canvas", &GUIController::canvas);
  t.Setting("controlGUI1", &GUIController::controlGUI1);
  t.Setting("controlGUI2", &GUIController::controlGUI2);
  t.Setting("controlGUI3", &GUIController::controlGUI3);
  t.Setting("selectControl", &GUIController::selectControl);
  t.Setting("pauseGUI", &GUIController::pauseGUI);
  t.Setting("timer", &GUIController::timer);
  t.Setting("money", &GUIController::money);
  t.Setting("speed", &GUIController::speed);
  t.Setting("briefing", &GUIController::briefing);
  t.Setting("resetBtn", &GUIController::resetBtn);
  t.Setting("btnPause", &GUIController::btnPause);
  t.Setting("winGui", &GUIController::winGui);
  t.Setting("loseGui", &GUIController::loseGui);
  t.Setting("rewardAmount", &GUIController::rewardAmount);
  t.Setting("panelTimer", &GUIController::panelTimer);
  t.Setting("panelCarButtons", &GUIController::panelCarButtons);
  t.Setting("briefPic", &GUIController::briefPic);
  t.Setting("briefTxt", &GUIController::briefTxt);
  t.Setting("missionGui", &GUIController::missionGui);
  t.Setting("missionStatus", &GUIController::missionStatus);
  t.Setting("floatingMessages", &GUIController::floatingMessages);
  t.Setting("expandingMessages", &GUIController::expandingMessages);
  t.Readable("moneyTxt", &GUIController::moneyTxt);
  t.Readable("timerTxt", &GUIController::timerTxt);
  t.Readable("speedTxt", &GUIController::speedTxt);
  t.Readable("controlGUICurrent", &GUIController::controlGUICurrent);
  t.Message("Pause", &GUIController::Pause);
  t.Message("ShowAnything", &GUIController::ShowAnything);
  // ShowMoney has two overloads; the argument type given here picks the one that takes text alone.
  t.Message<const std::string&>("ShowMoney", &GUIController::ShowMoney);
  t.Message("ShowTimer", &GUIController::ShowTimer);
  t.Message("ShowSpeed", &GUIController::ShowSpeed);
  t.Message("ShowWinGui", &GUIController::ShowWinGui);
  t.Message("ShowCarButtons", &GUIController::ShowCarButtons);
  t.Message("SetControlType", &GUIController::SetControlType);
  t.Message("ShowFloatingMessage", &GUIController::ShowFloatingMessage);
  t.Message("ShowExpandingMessage", &GUIController::ShowExpandingMessage);
}

// Until this has run, the three cached texts are null and their Show calls do nothing. Linking
// another object to `money`, `timer` or `speed` later does not move the cached text.
void GUIController::OnCreated() {
  moneyTxt = TextOf(money);
  timerTxt = TextOf(timer);
  speedTxt = TextOf(speed);
}

// A flash may still be under way when the HUD is switched off. The text passed on is null if the
// scene has no money text.
void GUIController::OnDisabled() { moneyFlash_.Cancel(moneyTxt.get()); }

// The menu and the button that opens it are never left showing together by this call. Only the
// display changes: the scene controller freezes and resumes the game itself.
void GUIController::Pause(bool pause) {
  SetActive(pauseGUI, pause);
  SetActive(btnPause, !pause);
}

bool GUIController::ShowAnything() const {
  // Each panel's own flag counts, whatever its parents show.
  return ActiveSelf(selectControl) || ActiveSelf(briefing) || ActiveSelf(winGui) || ActiveSelf(loseGui);
}

void GUIController::ShowMoney(const std::string& message) {
  if (moneyTxt) moneyTxt->text = message;
}

void GUIController::ShowMoney(const std::string& message, platform::Color clr) {
  // The new amount is put in first, so it is already readable while the colour flashes.
  ShowMoney(message);
  StartRoutine(ChangeColor(clr));
}

platform::Routine GUIController::ChangeColor(platform::Color clr) { return moneyFlash_.Run(moneyTxt, clr); }

void GUIController::ShowTimer(const std::string& message) {
  if (timerTxt) timerTxt->text = message;
}

void GUIController::ShowSpeed(const std::string& message) {
  if (speedTxt) speedTxt->text = message;
}

// The picture and the text are set independently, but only the picture opens a panel, namely its
// parent. With just the text linked, the words change and nothing is switched on.
void GUIController::ShowBrief(const platform::Sprite* brief, const std::string& text) {
  if (briefPic) {
    if (platform::Transform* panel = briefPic->parent()) panel->gameObject().SetActive(true);
    // The sprite is assigned even when it is null, so a briefing without a picture does not keep
    // the previous one.
    if (auto* image = briefPic->gameObject().GetComponent<platform::Image>()) image->sprite = brief;
  }
  if (briefTxt)
    if (auto* label = briefTxt->gameObject().GetComponent<platform::Text>()) label->text = text;
}

void GUIController::ShowWinGui(const std::string& awardStr) {
  SetActive(winGui, true);
  // The string is used as it comes, with only the sign put in front: "500" shows as "+500". The
  // panel opens even if there is no award text.
  if (platform::Text* award = TextOf(rewardAmount)) award->text = "+" + awardStr;
}

void GUIController::ShowCarButtons(bool show) {
  for (const auto& button : panelCarButtons) SetActive(button, show);
}

// Type -1 opens the chooser, 0 to 2 switch on a panel and close the chooser, and other values
// change nothing. Type 1, for example, shows controlGUI2. No control panel is switched off here,
// so a panel already showing stays on until a caller hides it.
void GUIController::SetControlType(int type) {
  // The position in this array is the control type, so the order must follow the numbering that
  // callers use.
  const platform::Ref<platform::GameObject>* panels[] = {&controlGUI1, &controlGUI2, &controlGUI3};
  if (type == -1) {
    SetActive(selectControl, true);
  } else if (type >= 0 && type < 3) {
    controlGUICurrent = *panels[type];
    SetActive(controlGUICurrent, true);
    SetActive(selectControl, false);
  }
}

// Floating and expanding messages differ only in the template copied; whatever sets them apart on
// screen comes with that template.
void GUIController::ShowFloatingMessage(const std::string& msg) { Spawn(floatingMessages, msg); }

void GUIController::ShowExpandingMessage(const std::string& msg) { Spawn(expandingMessages, msg); }

// Each call makes a new copy and keeps no reference to it, so several messages can be on screen at
// once.
void GUIController::Spawn(const platform::Ref<platform::GameObject>& original, const std::string& msg) {
  if (!original) return;
  platform::GameObject* copy = world().Instantiate(*original, platform::Vec3::Zero(), platform::Quat::Identity());
  // Keeps the local values, so the copy sits where the canvas puts its origin.
  copy->transform().SetParent(canvas.get(), false);
  // The text has to sit on the template's top object; one on a child is not found, and the copy
  // then keeps the template's wording.
  if (auto* label = copy->GetComponent<platform::Text>()) label->text = msg;
}

}  // namespace game
