/*
 * Builds a category's option list from the hierarchy and converts the stored flag string into
 * one-character entries and back. Creation lists the parts, takes the car index from the car's
 * record and then sets the parts' flags; a later unlock rewrites the entries and the store. Both
 * use a key made from the car index, so the index must be set before the first read.
 */
#include "garage/car_part_category.h"

#include "garage/car_locked.h"
#include "garage/common_part.h"
#include "platform/core/fields.h"
#include "platform/data/prefs_store.h"
#include "platform/core/world.h"

namespace game {

namespace {
const std::string kLockedFlag = "0";
const std::string kUnlockedFlag = "1";
}  // namespace

void CarPartCategory::Describe(platform::TypeBuilder<CarPartCategory>& t) {
  t.Setting("carPartCategoryName", &CarPartCategory::carPartCategoryName);
  t.Readable("parts", &CarPartCategory::parts);
  t.Readable("installedPartIndex", &CarPartCategory::installedPartIndex);
  t.Readable("partsUnlockedArray", &CarPartCategory::partsUnlockedArray);
  t.Readable("carIndex", &CarPartCategory::carIndex);
  t.Readable("partsUnlockedDefaultValue",
             [](const CarPartCategory&) { return std::string(partsUnlockedDefaultValue); });
  t.Message<&CarPartCategory::IsUnlockedPart>("IsUnlockedPart");
  t.Message("UnlockedPart", &CarPartCategory::UnlockedPart);
}

void CarPartCategory::OnCreated() {
  std::vector<CommonPart*> found;
  gameObject().GetComponentsInChildren<CommonPart>(found);
  parts.assign(found.begin(), found.end());

  platform::GameObject* tuning = gameObject().parent();
  platform::GameObject* car = tuning ? tuning->parent() : nullptr;
  CarLocked* record = car ? car->GetComponent<CarLocked>() : nullptr;
  // Without a record, carIndex stays 0 and the entries stay empty, though the parts are already
  // listed.
  if (!record) return;
  carIndex = record->carIndex;

  const std::string stored = platform::PrefsStore::Current().ReadString(StoreKey(), partsUnlockedDefaultValue);
  partsUnlockedArray.clear();
  for (char flag : stored) partsUnlockedArray.emplace_back(1, flag);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!parts[i]) continue;
    // The size test comes first so that a short string is not read past its end: "10" with three
    // parts gives true, false, false.
    parts[i]->unlocked = i < partsUnlockedArray.size() && IsUnlockedPart(partsUnlockedArray[i]);
  }
}

bool CarPartCategory::IsUnlockedPart(std::string partUnlockedFlag) { return partUnlockedFlag == kUnlockedFlag; }

void CarPartCategory::UnlockedPart(int num) {
  // A negative number cast to size_t would become a huge index for the resize below.
  if (num < 0) return;
  const size_t index = static_cast<size_t>(num);
  // The resize only grows the list: with "1" stored and num 3 the entries become 1, 0, 0, 0, and
  // the string written is "1001".
  if (partsUnlockedArray.size() <= index) partsUnlockedArray.resize(index + 1, kLockedFlag);
  partsUnlockedArray[index] = kUnlockedFlag;
  std::string joined;
  for (const std::string& flag : partsUnlockedArray) joined += flag;
  platform::PrefsStore::Current().WriteString(StoreKey(), joined);
  installedPartIndex = num;
}

// The numbers are joined without a separator, which stays unambiguous while category values have
// one digit (0 to 8): the last character is the category, so car 12, category 5 gives
// "LockedParts125".
std::string CarPartCategory::StoreKey() const {
  return "LockedParts" + std::to_string(carIndex) + std::to_string(categoryValue());
}

}  // namespace game
