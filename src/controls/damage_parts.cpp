/*
 * Passes the damage choice to the car's other components as named messages, without knowing their
 * types. ApplyCarDamage finds the component and picks one of two methods, and both end with
 * SetDeformation after the list was sent or reset. The flag `damageOn_` remembers the last choice
 * for parts that are added later.
 */
#include "controls/damage_parts.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

namespace {

const platform::MessageName kSetDeformMeshesLength("SetDeformMeshesLength");
const platform::MessageName kSetDeformMeshes("SetDeformMeshes");
const platform::MessageName kSetDeformation("SetDeformation");
const platform::MessageName kResetDeformMeshes("ResetDeformMeshes");

}  // namespace

void DamageParts::Describe(platform::TypeBuilder<DamageParts>& t) {
  t.Setting("deformMeshesList", &DamageParts::deformMeshesList);
  t.Message("AddDamagePart", &DamageParts::AddDamagePart);
  t.Message("SetDamageParts", &DamageParts::SetDamageParts);
  t.Message("SetNoDamageParts", &DamageParts::SetNoDamageParts);
}

void DamageParts::AddDamagePart(platform::GameObject* part) {
  deformMeshesList.emplace_back(part);
  // While damage is off the part only joins the list and goes out with the next SetDamageParts.
  if (damageOn_) SetDamageParts();
}

void DamageParts::SetDamageParts() {
  // Set before sending, so a part that a receiver adds meanwhile triggers its own full send.
  damageOn_ = true;
  Send(kSetDeformMeshesLength, static_cast<int>(deformMeshesList.size()));
  // A copy: a receiver may add parts while the list is sent.
  const std::vector<platform::Ref<platform::GameObject>> meshes = deformMeshesList;
  for (const auto& mesh : meshes) Send(kSetDeformMeshes, mesh.get());
  Send(kSetDeformation);
}

void DamageParts::SetNoDamageParts() {
  // The list itself is kept, so damage can be switched on again with the same meshes.
  damageOn_ = false;
  Send(kResetDeformMeshes);
  Send(kSetDeformation);
}

void ApplyCarDamage(platform::GameObject* car, bool damage) {
  DamageParts* parts = car ? car->GetComponentInChildren<DamageParts>() : nullptr;
  if (!parts) return;
  if (damage) parts->SetDamageParts();
  else parts->SetNoDamageParts();
}

void DamageParts::Send(platform::MessageName message, const platform::Value& arg) {
  world().SendMessage(gameObject(), message, arg, platform::MessageMode::ReceiverExpected);
}

}  // namespace game
