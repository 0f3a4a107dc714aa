/*
 * Counts collected artefacts and reports a win when the count reaches the number gathered at
 * enabling. Cube messages drive CheckCubeTriggered, which hides the point and refreshes the status
 * line. The award arrives separately by message and is paid out in OnBtnContinue, not at the
 * moment of winning.
 */
#include "missions/mission1.h"

#include "missions/mission_support.h"
#include "platform/core/fields.h"
#include "scenes/game_controller.h"
#include "scenes/gui_controller.h"
#include "platform/engine/engine.h"

namespace game {

void Mission1::Describe(platform::TypeBuilder<Mission1>& t) {
  t.Readable("moneyAward", &Mission1::moneyAward);
  t.Readable("artefacts", &Mission1::artefacts);
  t.Readable("curArtefact", &Mission1::curArtefact);
  t.Readable("gameCtrl", &Mission1::gameCtrl);
  t.Readable("guiCtrl", &Mission1::guiCtrl);
  t.Message("MoneyAward", &Mission1::MoneyAward);
  t.Message("CheckCubeTriggered", &Mission1::CheckCubeTriggered);
  t.Message("OnBtnContinue", &Mission1::OnBtnContinue);
}

void Mission1::OnCreated() { FindSceneControllers(engine(), gameCtrl, guiCtrl); }

void Mission1::OnEnabled() {
  RestorePoints(gameObject());
  // Taken anew at each enabling, so the total follows the children the mission object has at that
  // moment.
  artefacts.assign(gameObject().children().begin(), gameObject().children().end());
  curArtefact = 0;
  ShowProgress();
}

void Mission1::CheckCubeTriggered(platform::GameObject* artefact) {
  if (artefact) artefact->SetActive(false);
  ++curArtefact;
  ShowProgress();
  // Equality makes the win fire on one exact count: with 5 artefacts, the fifth message wins and
  // the fourth does not.
  if (static_cast<size_t>(curArtefact) == artefacts.size() && gameCtrl) gameCtrl->PlayerWin(std::to_string(moneyAward));
}

void Mission1::OnBtnContinue(bool withReward) {
  if (withReward && gameCtrl) gameCtrl->AddMoney(moneyAward);
  SlideMissionPanel(guiCtrl.get(), kHud, false);
}

void Mission1::ShowProgress() { SetMissionStatus(guiCtrl.get(), kHud, CountText(curArtefact, artefacts.size())); }

}  // namespace game
