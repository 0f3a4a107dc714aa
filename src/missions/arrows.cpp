/*
 * Keeps its own clock and compares it with a deadline; each time the clock passes it, the picture
 * is swapped and a new deadline is set.
 */
#include "missions/arrows.h"

#include "platform/render/rendering.h"
#include "platform/core/world.h"

namespace game {

void Arrows::Describe(platform::TypeBuilder<Arrows>& t) {
  t.Setting("texture1", &Arrows::texture1);
  t.Setting("texture2", &Arrows::texture2);
  t.Setting("delay", &Arrows::delay);
  t.Readable("tex1", &Arrows::tex1);
  t.Readable("mr", &Arrows::mr);
  t.Readable("currentTime", &Arrows::currentTime);
  t.Readable("nextTime", &Arrows::nextTime);
}

void Arrows::OnFirstFrame() {
  mr = GetComponent<platform::Renderer>();
  currentTime = static_cast<float>(world().time().realtimeSinceStartup());
  nextTime = currentTime + delay;
}

void Arrows::OnFrame() {
  currentTime += world().time().deltaTime();
  if (currentTime > nextTime) Change();
}

void Arrows::Change() {
  const platform::Texture* picture = tex1 ? texture1 : texture2;
  if (mr) mr->material().SetMainTexture(picture ? picture->name : std::string());
  tex1 = !tex1;
  // Counted from the current clock, not from the old deadline, so a late frame shifts later
  // changes: with a delay of 0.5, a change at 10.52 puts the next after 11.02.
  nextTime = currentTime + delay;
}

}  // namespace game
