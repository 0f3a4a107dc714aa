/*
 * Registers sixteen component types with the platform, one template call per class, with no
 * condition and no state kept here. Each class named in a call comes from one of the sixteen
 * mission headers included above.
 */
#include "missions/missions_types.h"

#include "missions/arrows.h"
#include "missions/check_cube.h"
#include "missions/checkpoint.h"
#include "missions/checkpoints.h"
#include "missions/cp_controller.h"
#include "missions/mission1.h"
#include "missions/mission2.h"
#include "missions/mission3.h"
#include "missions/mission4.h"
#include "missions/mission5.h"
#include "missions/missions_controller.h"
#include "missions/navigator.h"
#include "missions/prize_money.h"
#include "missions/rotate.h"
#include "missions/start_point.h"
#include "missions/translating_panel.h"

namespace game {

// The calls are independent statements that pass nothing to each other. A further component needs
// both its own include above and its own call here, since the list is written out by hand.
void RegisterMissionsTypes() {
  platform::RegisterType<MissionsController>();
  platform::RegisterType<Mission1>();
  platform::RegisterType<Mission2>();
  platform::RegisterType<Mission3>();
  platform::RegisterType<Mission4>();
  platform::RegisterType<Mission5>();
  platform::RegisterType<PrizeMoney>();
  platform::RegisterType<CheckCube>();
  platform::RegisterType<Rotate>();
  platform::RegisterType<StartPoint>();
  platform::RegisterType<Checkpoint>();
  platform::RegisterType<Checkpoints>();
  platform::RegisterType<CpController>();
  platform::RegisterType<TranslatingPanel>();
  platform::RegisterType<Navigator>();
  platform::RegisterType<Arrows>();
}

}  // namespace game
