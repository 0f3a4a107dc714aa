/*
 * Applies one colour of a car's list to its body renderers and keeps the chosen colour and the
 * lock states in the preferences store. Enabling reads the stored index, copies that colour's
 * look, paints, tints the buttons and finally loads the lock states. A choice passes the index
 * check and then the lock state, ending either in a dialog or in new paint and a store write. The
 * two opening calls write the Opened state to the store before they change the entry in memory.
 */
#include "garage/color_setting.h"

#include <string>

#include "garage/daily_bonus.h"
#include "garage/garage_gui_controller.h"
#include "platform/data/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/core/world.h"

namespace game {

namespace {

std::string CarColorKey(int car) { return "CarColor" + std::to_string(car); }

platform::PrefsStore& Store() { return platform::PrefsStore::Current(); }

}  // namespace

void CarColorClass::Describe(platform::RecordBuilder<CarColorClass>& r) {
  r.Field("carColors", &CarColorClass::carColors);
  r.Field("carMaterials", &CarColorClass::carMaterials);
  r.Field("colorBtns", &CarColorClass::colorBtns);
  r.Field("colorState", &CarColorClass::colorState);
  r.Field("color_lock", &CarColorClass::color_lock);
}

void ColorSetting::Describe(platform::TypeBuilder<ColorSetting>& t) {
  t.Setting("carNum", &ColorSetting::carNum);
  t.Setting("cubemap", &ColorSetting::cubemap);
  t.Setting("colorableParts", &ColorSetting::colorableParts);
  t.Setting("carColorEntity", &ColorSetting::carColorEntity);
  t.Setting("btnOpacity", &ColorSetting::btnOpacity);
  t.Readable("colorNum", &ColorSetting::colorNum);
  t.Readable("carColor", &ColorSetting::carColor);
  t.Readable("carMaterial", [](const ColorSetting& c) { return c.carMaterial ? c.carMaterial->name() : std::string(); });
  t.Message("PaintCar", &ColorSetting::PaintCar);
  t.Message("SetColorButtons", &ColorSetting::SetColorButtons);
  t.Message("SetColor", &ColorSetting::SetColor);
  t.Message("OpenedRewardColor", &ColorSetting::OpenedRewardColor);
  t.Message("OpenedTimeColor", &ColorSetting::OpenedTimeColor);
}

void ColorSetting::OnEnabled() {
  // Set before the calls below because PaintCar and SetColorButtons both work from colorNum; with
  // nothing stored it is 0, the first colour of the list.
  colorNum = Store().ReadInt(CarColorKey(carNum), 0);
  TakeLook(colorNum);
  PaintCar();
  SetColorButtons();
  LoadStates();
}

void ColorSetting::PaintCar() {
  const CarColorClass* colour = Colour(colorNum);
  if (!colour) return;
  for (const auto& part : colorableParts) {
    auto* renderer = part ? part->GetComponent<platform::Renderer>() : nullptr;
    if (!renderer) continue;
    // The shared material goes in before the paint is fetched from the renderer, so that the
    // colour and cubemap are set on the new material. A colour with an empty slot only tints the
    // material already there.
    if (colour->carMaterials.shared) renderer->SetSharedMaterial(colour->carMaterials.shared);
    platform::Material& paint = renderer->material();
    paint.SetColor(platform::Material::kColor, colour->carColors);
    if (cubemap) paint.SetTexture("_Cube", cubemap->name);
  }
}

void ColorSetting::SetColorButtons() {
  for (const CarColorClass& colour : carColorEntity) {
    if (!colour.colorBtns) continue;
    if (auto* image = colour.colorBtns->GetComponent<platform::Image>())
      image->color = {colour.carColors.r, colour.carColors.g, colour.carColors.b, btnOpacity};
    // The current colour's icon only; enabling settles every icon from the store right after.
    ShowLockOf(colorNum);
  }
}

void ColorSetting::SetColor(int num) {
  const CarColorClass* colour = Colour(num);
  if (!colour) return;
  // Moved before the lock checks because OpenedRewardColor works on this index. If colour 1 is
  // worn and colour 4, closed by adverts, is chosen, colorNum becomes 4 while the stored index
  // stays 1.
  colorNum = num;
  if (colour->colorState == ColorState::ClosedByTime) return ShowDialog(&GarageGUIController::dialogTimeRemain);
  if (colour->colorState == ColorState::ClosedByAds) return ShowDialog(&GarageGUIController::dialogShowVideo);
  TakeLook(num);
  PaintCar();
  Store().WriteInt(CarColorKey(carNum), colorNum);
}

void ColorSetting::OpenedRewardColor() {
  if (!Colour(colorNum)) return;
  Store().WriteInt(ColorStateKey(carNum, colorNum), static_cast<int>(ColorState::Opened));
  // The entry must be open before SetColor runs, or its state check would show the advert dialog
  // again instead of painting and storing the colour.
  Open(colorNum);
  SetColor(colorNum);
}

// Takes the colour index from the bonus but the car number from this component. It also moves
// colorNum, so a following OpenedRewardColor would act on the bonus colour.
void ColorSetting::OpenedTimeColor() {
  const DailyBonus* bonus = world().FindObjectOfType<DailyBonus>();
  if (!bonus || !Colour(bonus->colorNum)) return;
  colorNum = bonus->colorNum;
  Store().WriteInt(ColorStateKey(carNum, colorNum), static_cast<int>(ColorState::Opened));
  Open(colorNum);
}

// The shared range check for colour indices: callers do nothing on null. The pointer leads into
// carColorEntity, so it must not be kept across a change of that vector's size.
CarColorClass* ColorSetting::Colour(int index) {
  if (index < 0 || index >= static_cast<int>(carColorEntity.size())) return nullptr;
  return &carColorEntity[static_cast<size_t>(index)];
}

void ColorSetting::TakeLook(int index) {
  const CarColorClass* colour = Colour(index);
  if (!colour) return;
  carMaterial = colour->carMaterials.shared;
  carColor = colour->carColors;
}

void ColorSetting::LoadStates() {
  for (size_t j = 0; j < carColorEntity.size(); ++j) {
    CarColorClass& colour = carColorEntity[j];
    // States run from 0 to 3, so -1 can only mean that nothing is stored. The initial colorState
    // then stays, but the icon is shown, since only a stored 0 hides it.
    const int stored = Store().ReadInt(ColorStateKey(carNum, static_cast<int>(j)), -1);
    if (colour.color_lock) colour.color_lock->SetActive(stored != 0);
    if (stored >= 0) colour.colorState = static_cast<ColorState>(stored);
  }
}

void ColorSetting::Open(int index) {
  CarColorClass* colour = Colour(index);
  if (!colour) return;
  if (colour->color_lock) colour->color_lock->SetActive(false);
  colour->colorState = ColorState::Opened;
}

// Goes by the state in memory, whereas LoadStates sets the icons from the store.
void ColorSetting::ShowLockOf(int index) {
  const CarColorClass* colour = Colour(index);
  if (colour && colour->color_lock) colour->color_lock->SetActive(colour->colorState != ColorState::Opened);
}

// The pointer to member lets the caller pick the dialog before the HUD has been looked up. With no
// tagged object or no controller on it, nothing is shown.
void ColorSetting::ShowDialog(platform::Ref<platform::GameObject> GarageGUIController::*dialog) {
  platform::GameObject* main = world().FindWithTag("MAIN");
  auto* gui = main ? main->GetComponent<GarageGUIController>() : nullptr;
  if (gui) GarageGUIController::SetShown(gui->*dialog, true);
}

}  // namespace game
