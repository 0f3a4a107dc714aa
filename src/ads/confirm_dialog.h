#pragma once
// A yes/no dialog that reports the answer through a callback. Its title,
// message and captions are part of its content in the scene. The caller
// activates the dialog's object first (so that its creation step has run),
// then asks. One answer is awaited at a time: asking again drops the earlier
// callback without calling it.

#include <functional>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/ui/ui.h"

namespace game {

class ConfirmDialog : public platform::Behaviour {
  KB_COMPONENT(ConfirmDialog)
 public:
  using Answer = std::function<void(bool ok)>;

  // Settings
  platform::Ref<platform::GameObject> root;  // optional
  platform::Ref<platform::Button> yesButton;
  platform::Ref<platform::Button> noButton;

  // The title and the message are accepted and not displayed. Asking does not
  // freeze the game.
  void Ask(const std::string& title, const std::string& message, Answer callback);
  // Hides the dialog, runs a frozen game again and answers.
  void Close(bool ok);

  void OnCreated() override;

 private:
  void WireAnswer(platform::Button& button, bool ok);

  Answer _cb;
};

}  // namespace game
