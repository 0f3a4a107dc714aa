/*
 * Pays for money packs and remembers which were collected, using one character per child. On
 * creation the packs are listed, the saved text is read or first written, and the packs are shown
 * to match. A pickup then adds the money, marks the character, saves the text and hides the pack.
 */
#include "missions/prize_money.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/data/prefs_store.h"
#include "scenes/game_controller.h"
#include "platform/core/world.h"

namespace game {

void PrizeMoney::Describe(platform::TypeBuilder<PrizeMoney>& t) {
  t.Setting("prizeAmount", &PrizeMoney::prizeAmount);
  t.Readable("pack", &PrizeMoney::pack);
  t.Readable("moneyPack", &PrizeMoney::moneyPack);
  t.Readable("gameCtrl", &PrizeMoney::gameCtrl);
  t.Message("CheckCubeTriggered", &PrizeMoney::CheckCubeTriggered);
}

void PrizeMoney::OnCreated() {
  platform::GameObject* main = world().FindWithTag("MAIN");
  gameCtrl = main ? main->GetComponent<GameController>() : nullptr;
  // Position in this list is the position in the saved text, so reordering the children would
  // attach old marks to different packs.
  pack.assign(gameObject().children().begin(), gameObject().children().end());
  Load();
  ShowPacks();
  // Padding follows ShowPacks so that uncovered packs are not switched on here. With "10" saved
  // and four packs, two are set from the text, then it becomes "1011".
  if (moneyPack.size() < pack.size()) moneyPack.append(pack.size() - moneyPack.size(), '1');
}

void PrizeMoney::Load() {
  platform::PrefsStore& store = platform::PrefsStore::Current();
  if (store.Contains(kKey)) {
    moneyPack = store.ReadString(kKey);
  } else {
    moneyPack.append(pack.size(), '1');
    store.WriteString(kKey, moneyPack);
  }
}

void PrizeMoney::ShowPacks() {
  const size_t covered = std::min(moneyPack.size(), pack.size());
  for (size_t i = 0; i < covered; ++i)
    if (pack[i]) pack[i]->SetActive(moneyPack[i] == '1');
}

void PrizeMoney::CheckCubeTriggered(platform::GameObject* packObject) {
  if (gameCtrl) gameCtrl->AddMoney(prizeAmount);
  const size_t covered = std::min(moneyPack.size(), pack.size());
  for (size_t i = 0; i < covered; ++i)
    if (pack[i] == packObject && moneyPack[i] == '1') {
      moneyPack[i] = '0';
      break;
    }
  platform::PrefsStore::Current().WriteString(kKey, moneyPack);
  if (packObject) packObject->SetActive(false);
}

}  // namespace game
