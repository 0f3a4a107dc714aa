#pragma once
// The mission scene's HUD: holds every panel, button and text of the scene's
// interface and offers the small operations that the scene controller, the
// money holder and the missions use on them. It tells the scene controller
// whether a panel that blocks the back key is open, and spawns the floating
// and expanding pop-up messages.

#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/ui/ui.h"
#include "scenes/money_display.h"
#include "scenes/money_flash.h"

namespace game {

class GUIController : public platform::Behaviour, public MoneyDisplay {
  KB_COMPONENT(GUIController)
 public:
  // Settings
  platform::Ref<platform::Transform> canvas;  // parent of the pop-up messages
  platform::Ref<platform::GameObject> controlGUI1;  // control type 0
  platform::Ref<platform::GameObject> controlGUI2;  // control type 1
  platform::Ref<platform::GameObject> controlGUI3;  // control type 2
  platform::Ref<platform::GameObject> selectControl;
  platform::Ref<platform::GameObject> pauseGUI;
  platform::Ref<platform::GameObject> timer;
  platform::Ref<platform::GameObject> money;
  platform::Ref<platform::GameObject> speed;
  platform::Ref<platform::GameObject> briefing;
  platform::Ref<platform::GameObject> resetBtn;
  platform::Ref<platform::GameObject> btnPause;
  platform::Ref<platform::GameObject> winGui;
  platform::Ref<platform::GameObject> loseGui;
  platform::Ref<platform::GameObject> rewardAmount;
  platform::Ref<platform::GameObject> panelTimer;
  std::vector<platform::Ref<platform::GameObject>> panelCarButtons;
  platform::Ref<platform::Transform> briefPic;
  platform::Ref<platform::Transform> briefTxt;
  std::vector<platform::Ref<platform::GameObject>> missionGui;  // index = mission number - 1
  std::vector<platform::Ref<platform::Text>> missionStatus;     // same index
  platform::Ref<platform::GameObject> floatingMessages;         // template
  platform::Ref<platform::GameObject> expandingMessages;        // template

  // State
  platform::Ref<platform::Text> moneyTxt;
  platform::Ref<platform::Text> timerTxt;
  platform::Ref<platform::Text> speedTxt;
  platform::Ref<platform::GameObject> controlGUICurrent;

  void Pause(bool pause);
  bool ShowAnything() const;
  Kind moneyDisplayKind() const override { return Kind::MissionHud; }
  void ShowMoney(const std::string& message) override;
  void ShowMoney(const std::string& message, platform::Color clr) override;
  void ShowTimer(const std::string& message);
  void ShowSpeed(const std::string& message);
  void ShowBrief(const platform::Sprite* brief, const std::string& text);
  void ShowWinGui(const std::string& awardStr);
  void ShowCarButtons(bool show);
  void SetControlType(int type);
  void ShowFloatingMessage(const std::string& msg);
  void ShowExpandingMessage(const std::string& msg);

  // The colour flash of the money text: every call runs on its own, a
  // running one is not stopped, and flashes that overlap all end in the
  // text's normal colour (MoneyFlash).
  platform::Routine ChangeColor(platform::Color clr);

  void OnCreated() override;
  void OnDisabled() override;

 private:
  void Spawn(const platform::Ref<platform::GameObject>& original, const std::string& msg);

  MoneyFlash moneyFlash_;
};

}  // namespace game
