/*
 * Hands the message's flag straight to each stock object as its active state, skipping entries
 * that are not set.
 */
#include "garage/original_part.h"

#include "platform/core/fields.h"

namespace game {

void OriginalPart::Describe(platform::TypeBuilder<OriginalPart>& t) {
  t.Setting("originalPart", &OriginalPart::originalPart);
  t.Message("OnBtnPart", &OriginalPart::OnBtnPart);
}

void OriginalPart::OnBtnPart(bool isSelected) {
  for (const auto& stock : originalPart)
    if (stock) stock->SetActive(isSelected);
}

}  // namespace game
