/*
 * Registers the menu's component types with the platform in one call, and adds the shared display
 * texts as a lookup function.
 */
#include "menu/master_volume.h"
#include "menu/sound_settings.h"
#include "menu/menu_types.h"

#include "menu/bring_to_top.h"
#include "menu/button_scale.h"
#include "menu/exit_by_esc_btn.h"
#include "menu/gui_do_scale.h"
#include "menu/level.h"
#include "menu/level_button_receiver.h"
#include "menu/level_loader.h"
#include "menu/main_menu_controller.h"
#include "menu/patches.h"
#include "menu/screen_fader1.h"
#include "menu/select_level_controller.h"
#include "menu/strings.h"
#include "menu/utils.h"
#include "platform/services/service_fields.h"

namespace game {

// Has to run before a scene or scenario step names one of these components. A new menu component
// needs its header included above and a line of its own here.
void RegisterMenuTypes() {
  platform::RegisterType<MainMenuController>();
  platform::RegisterType<SelectLevelController>();
  platform::RegisterType<Level>();
  platform::RegisterType<LevelButtonReceiver>();
  platform::RegisterType<LevelLoader>();
  platform::RegisterType<ExitByEscBtn>();
  platform::RegisterType<MasterVolume>();
  platform::RegisterType<SoundSettings>();
  platform::RegisterType<Utils>();
  platform::RegisterType<ScreenFader1>();
  platform::RegisterType<Patches>();
  platform::RegisterType<ButtonScale>();
  platform::RegisterType<GuiDoScale>();
  platform::RegisterType<BringToTop>();
  // Strings has a deleted constructor and so no instances; it is therefore registered through a
  // static function that finds a text by name, not as a component type.
  platform::RegisterServiceFields("Strings", Strings::ReadableValue);
}

}  // namespace game
