/*
 * Makes the garage's component classes known to the engine in a single call.
 */
#include "garage/garage_types.h"

#include "garage/car_locked.h"
#include "garage/car_part_category.h"
#include "garage/color_setting.h"
#include "garage/common_part.h"
#include "garage/daily_bonus.h"
#include "garage/garage_controller.h"
#include "garage/garage_gui_controller.h"
#include "garage/length_setting.h"
#include "garage/material_part.h"
#include "garage/mouse_orbit_improved.h"
#include "garage/original_part.h"
#include "garage/replaceable_part.h"
#include "garage/textured_part.h"
#include "garage/tuning_controller.h"
#include "garage/wheel_part.h"

namespace game {

// RegisterType is a template on the class itself, which is why the full header of each component
// is included above rather than a forward declaration. A new garage component needs both its
// include and its line here, and the call has to come before a scene that names these types is
// loaded.
void RegisterGarageTypes() {
  platform::RegisterType<CarLocked>();
  platform::RegisterType<GarageGUIController>();
  platform::RegisterType<TuningController>();
  platform::RegisterType<CarPartCategory>();
  platform::RegisterType<CommonPart>();
  platform::RegisterType<ReplaceablePart>();
  platform::RegisterType<WheelPart>();
  platform::RegisterType<MaterialPart>();
  platform::RegisterType<TexturedPart>();
  platform::RegisterType<OriginalPart>();
  platform::RegisterType<LengthSetting>();
  platform::RegisterType<ColorSetting>();
  platform::RegisterType<GarageController>();
  platform::RegisterType<DailyBonus>();
  platform::RegisterType<MouseOrbitImproved>();
}

}  // namespace game
