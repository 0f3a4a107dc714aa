/*
 * Keeps the amount in memory and carries each change to the store and the HUD. The displays are
 * found in OnCreated, because the load at the first frame already shows the amount. Loading writes
 * to the store only when it resets the amount; adding always does.
 */
#include "scenes/player_money.h"

#include <optional>

#include "platform/data/assets.h"
#include "platform/audio/audio.h"
#include "platform/core/fields.h"
#include "platform/data/prefs_store.h"
#include "scenes/utilities.h"
#include "platform/engine/engine.h"

namespace game {

void PlayerMoney::Describe(platform::TypeBuilder<PlayerMoney>& t) {
  t.Setting("preface", &PlayerMoney::preface);
  t.Setting("withSound", &PlayerMoney::withSound);
  t.Readable("money", &PlayerMoney::money);
  t.Readable("clickSound", &PlayerMoney::clickSound);
  t.Message("GetMoney", &PlayerMoney::GetMoney);
  t.Message("SaveMoney", &PlayerMoney::SaveMoney);
  t.Message("LoadMoney", &PlayerMoney::LoadMoney);
}

void PlayerMoney::OnCreated() {
  for (auto* display : gameObject().GetComponents<MoneyDisplay>()) {
    // The first display of each kind is kept; the null check stops a later one from replacing it.
    if (display->moneyDisplayKind() == MoneyDisplay::Kind::MissionHud && !guiCtrl) guiCtrl = display;
    if (display->moneyDisplayKind() == MoneyDisplay::Kind::GarageHud && !garageGuiCtrl) garageGuiCtrl = display;
  }
}

void PlayerMoney::OnFirstFrame() {
  if (withSound) {
    // The source is made only here, so if withSound is turned on later, coinSound_ stays null and
    // AddMoney plays nothing.
    coinSound_ = gameObject().AddComponent<platform::AudioSource>();
    coinSound_->clip = engine().assets().Clip(clickSound);
    coinSound_->playOnAwake = false;
  }
  LoadMoney();
}

void PlayerMoney::SaveMoney() { StoreMoney(money); }

void PlayerMoney::StoreMoney(int amount) {
  // The amount and its digest land together or not at all: a crash between
  // the two would make the next load see a mismatch and reset the money.
  const std::string digest = Utilities::Md5Sum(std::to_string(amount));
  platform::PrefsStore::Current().WriteGroup(
      {{"money", static_cast<int32_t>(amount)}, {Utilities::moneyVerifyField, std::string_view(digest)}});
}

void PlayerMoney::LoadMoney() {
  auto& store = platform::PrefsStore::Current();
  std::optional<std::string> expected;
  if (store.Contains("money")) {
    money = store.ReadInt("money");
    // Hashes the same decimal text as StoreMoney, "250" for 250; if the two differed, every load
    // would reset the money.
    expected = Utilities::Md5Sum(AmountText());
  }
  std::optional<std::string> stored;
  if (store.Contains(Utilities::moneyVerifyField)) stored = store.ReadString(Utilities::moneyVerifyField);
  // With no stored amount there is nothing to check and money keeps its present value. An amount
  // stored without a digest counts as a mismatch.
  if (expected && (!stored || *stored != *expected)) {
    money = 0;
    SaveMoney();
  }
  if (guiCtrl) guiCtrl->ShowMoney(preface + AmountText());
  else if (garageGuiCtrl) garageGuiCtrl->ShowMoney(preface + AmountText());
}

// A negative amount spends: 100 and -30 give 70. The sum is unsigned because signed overflow is
// undefined in C++.
void PlayerMoney::AddMoney(int _money, bool sound) {
  // Wraps like the 32-bit amount it is; no bound is applied.
  money = static_cast<int>(static_cast<uint32_t>(money) + static_cast<uint32_t>(_money));
  SaveMoney();
  const platform::Color flash{1, 0, 0, 0.5f};
  if (guiCtrl) guiCtrl->ShowMoney(preface + AmountText(), flash);
  if (garageGuiCtrl) garageGuiCtrl->ShowMoney(preface + AmountText(), flash);
  if (sound && withSound && coinSound_) coinSound_->Play();
}

}  // namespace game
