/*
 * Draws a needle from a stored engine speed that other code pushes in; nothing is measured here.
 */
#include "controls/tachometr.h"

#include "controls/cockpit_support.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

void Tachometr::Describe(platform::TypeBuilder<Tachometr>& t) {
  t.Setting("currentRPM", &Tachometr::currentRPM);
  t.Setting("topRPM", &Tachometr::topRPM);
  t.Setting("minAnglePointer", &Tachometr::minAnglePointer);
  t.Setting("maxAnglePointer", &Tachometr::maxAnglePointer);
  t.Readable("image", &Tachometr::image);
  t.Message("SetCurrentRpm", &Tachometr::SetCurrentRpm);
}

void Tachometr::OnFirstFrame() { image = GetComponent<platform::SpriteRenderer>(); }

// The value persists until the next SetCurrentRpm, and one handed over after this call shows a
// frame later.
void Tachometr::OnFrame() { PointNeedle(transform(), currentRPM, topRPM, minAnglePointer, maxAnglePointer); }

}  // namespace game
