/*
 * Gathers the registration calls of the engine and of the game's areas into one function, engine
 * first, and then declares two text settings under key constants held by the classes they belong
 * to.
 */
#include "game/game_types.h"

#include "ads/ads_types.h"
#include "controls/controls_types.h"
#include "fuel/fuel_types.h"
#include "garage/garage_types.h"
#include "menu/menu_types.h"
#include "missions/missions_types.h"

#include "garage/daily_bonus.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/scene_file.h"
#include "scenes/player_money.h"
#include "scenes/scenes_types.h"
#include "scenes/utilities.h"
#include "world/world_types.h"

namespace game {

void RegisterAllTypes() {
  platform::RegisterEngineTypes();
  platform::RegisterType<PlayerMoney>();
  RegisterScenesTypes();
  RegisterAdsTypes();
  RegisterFuelTypes();
  RegisterControlsTypes();
  RegisterMissionsTypes();
  RegisterWorldTypes();
  RegisterGarageTypes();
  RegisterMenuTypes();
  // The settings game.json may hold.
  platform::GameSettings::Declare(std::string(Utilities::kSaltSetting), platform::SettingKind::Text);
  // DailyBonus reads this setting with its own kDefaultDateTimeFormat as the fallback, and uses
  // the result both to write and to parse its deadline.
  platform::GameSettings::Declare(std::string(DailyBonus::kDateTimeFormatSetting), platform::SettingKind::Text);
}

}  // namespace game
