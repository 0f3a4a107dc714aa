/*
 * Counts the flashes in progress, so that the first saves the text's colour and the last to finish
 * restores it.
 */
#include "scenes/money_flash.h"

namespace game {

namespace {
constexpr double kFlashSeconds = 1;
}  // namespace

platform::Routine MoneyFlash::Run(platform::Ref<platform::Text> text, platform::Color clr) {
  if (!text) co_return;
  if (running_++ == 0) normal_ = text->color;
  text->color = clr;
  const int generation = generation_;
  co_await platform::Wait(kFlashSeconds);
  // The generation is tested first, so a cancelled flash never lowers the count of flashes begun
  // after the cancel.
  if (generation == generation_ && --running_ == 0) End(text.get());
}

void MoneyFlash::Cancel(platform::Text* text) {
  if (running_ == 0) return;
  ++generation_;
  End(text);
}

void MoneyFlash::End(platform::Text* text) {
  running_ = 0;
  if (text) text->color = normal_;
}

}  // namespace game
