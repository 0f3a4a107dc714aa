/*
 * Provides two helpers for tuning parts, one climbing from a part to its car and one setting the
 * layer of a copy, plus a record whose message only stores the chosen flag.
 */
#include "garage/common_part.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

namespace {
constexpr int kLevelsUpToCar = 3;
}

platform::GameObject* CarRootOf(const platform::GameObject& part) {
  platform::GameObject* car = const_cast<platform::GameObject*>(&part);
  // The climb stops at the first missing parent, so a part with only two levels above it yields
  // null.
  for (int level = 0; level < kLevelsUpToCar && car; ++level) car = car->parent();
  return car;
}

void PutOnTuningLayer(platform::GameObject& copy) {
  copy.SetLayer(kTuningCopyLayer);
  for (platform::GameObject* child : copy.children()) child->SetLayer(kTuningCopyLayer);
}

void CommonPart::Describe(platform::TypeBuilder<CommonPart>& t) {
  t.Setting("carPartCategoryName", &CommonPart::carPartCategoryName);
  t.Setting("carPartIndex", &CommonPart::carPartIndex);
  t.Setting("carPartIcon", &CommonPart::carPartIcon);
  t.Setting("unlocked", &CommonPart::unlocked);
  t.Setting("price", &CommonPart::price);
  t.Readable("selected", &CommonPart::selected);
  t.Message("OnBtnPart", &CommonPart::OnBtnPart);
}

void CommonPart::OnBtnPart(bool isSelected) { selected = isSelected; }

}  // namespace game
