/*
 * Keeps one pending callback between Ask and Close. Both buttons end in Close, with true for yes
 * and false for no.
 */
#include "ads/confirm_dialog.h"

#include <utility>

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace game {

void ConfirmDialog::Describe(platform::TypeBuilder<ConfirmDialog>& t) {
  t.Setting("root", &ConfirmDialog::root);
  t.Setting("yesButton", &ConfirmDialog::yesButton);
  t.Setting("noButton", &ConfirmDialog::noButton);
  t.Readable("_cb", [](const ConfirmDialog& d) { return static_cast<bool>(d._cb); });
  t.Message("Close", &ConfirmDialog::Close);
}

void ConfirmDialog::OnCreated() {
  if (yesButton) WireAnswer(*yesButton, true);
  if (noButton) WireAnswer(*noButton, false);
  if (root) root->SetActive(false);
}

void ConfirmDialog::WireAnswer(platform::Button& button, bool ok) {
  // The listener looks the dialog up at each press, so a press after the dialog is gone does
  // nothing.
  platform::Ref<ConfirmDialog> self(this);
  button.onClick.AddListener([self, ok] {
    if (ConfirmDialog* dialog = self.get()) dialog->Close(ok);
  });
}

void ConfirmDialog::Ask(const std::string&, const std::string&, Answer callback) {
  _cb = std::move(callback);
  if (root) root->SetActive(true);
}

void ConfirmDialog::Close(bool ok) {
  if (root) root->SetActive(false);
  world().time().SetTimeScale(1);
  // Taken out before it is called: an answer that asks again on this dialog keeps its new
  // callback, and a second Close answers nobody.
  Answer answer = std::exchange(_cb, nullptr);
  if (answer) answer(ok);
}

}  // namespace game
