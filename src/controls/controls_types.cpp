/*
 * Registers the driving controls and the two free-ride controllers with the platform in a single
 * call, so the caller needs none of their headers. Each registration is a template call on the
 * full class, which is why every header is included here. A component added to this folder needs
 * both its include and its line in the function before it can be found by name. GameController,
 * the mission scene's counterpart of GameController2, is not registered here.
 */
#include "controls/controls_types.h"

#include "controls/brake_lamps.h"
#include "controls/car_buttons.h"
#include "controls/car_lights.h"
#include "controls/damage_parts.h"
#include "controls/dynamic_shader_colors.h"
#include "controls/follow_player_car.h"
#include "controls/hold_button.h"
#include "controls/horn.h"
#include "controls/mobile_buttons.h"
#include "controls/player_car_input.h"
#include "controls/povorot.h"
#include "controls/speedometr.h"
#include "controls/steering_wheel.h"
#include "controls/tachometer_feed.h"
#include "controls/tachometr.h"
#include "controls/toggle_car_damage.h"
#include "controls/toggle_controls.h"
#include "scenes/game_controller2.h"
#include "scenes/gui_controller2.h"

namespace game {

void RegisterControlsTypes() {
  platform::RegisterType<GameController2>();
  platform::RegisterType<GuiController2>();
  platform::RegisterType<MobileButtons>();
  platform::RegisterType<PlayerCarInput>();
  platform::RegisterType<ToggleControls>();
  platform::RegisterType<CarLights>();
  platform::RegisterType<BrakeLamps>();
  platform::RegisterType<CarButtons>();
  platform::RegisterType<Horn>();
  platform::RegisterType<HoldButton>();
  platform::RegisterType<Povorot>();
  platform::RegisterType<DynamicShaderColors>();
  platform::RegisterType<SteeringWheel>();
  platform::RegisterType<Speedometr>();
  platform::RegisterType<Tachometr>();
  platform::RegisterType<TachometerFeed>();
  platform::RegisterType<ToggleCarDamage>();
  platform::RegisterType<DamageParts>();
  platform::RegisterType<FollowPlayerCar>();
}

}  // namespace game
