/*
 * Hands the types to the platform's registry one at a time; the call has to run before a scene
 * file or scenario step names one of them.
 */
#include "scenes/scenes_types.h"

#include "scenes/expanding_messages.h"
#include "scenes/floating_messages.h"
#include "scenes/game_controller.h"
#include "scenes/gui_controller.h"
#include "scenes/mini_map.h"
#include "scenes/mini_map_settings.h"
#include "scenes/timer.h"

namespace game {

void RegisterScenesTypes() {
  platform::RegisterType<GameController>();
  platform::RegisterType<Timer>();
  platform::RegisterType<GUIController>();
  platform::RegisterType<FloatingMessages>();
  platform::RegisterType<ExpandingMessages>();
  platform::RegisterType<MiniMap>();
  platform::RegisterType<MiniMapSettings>();
}

}  // namespace game
