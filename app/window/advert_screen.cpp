/*
 * Queues advert requests, plays them one at a time against real time and describes the current one
 * as panels to draw. Requests arrive through the presenter installed in the SDK and wait in a
 * queue under a mutex; Advance moves the oldest into `current_`, which is used without the lock
 * and so belongs to one thread. Running out in Advance or a press on the close button both finish
 * through End, which passes the outcome back to the requester.
 */
#include "window/advert_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace window {
namespace {

constexpr platform::Color kBackdrop{0.05f, 0.05f, 0.08f, 0.97f};
constexpr platform::Color kCloseColour{0.85f, 0.85f, 0.85f, 1};
constexpr platform::Color kCloseCross{0.1f, 0.1f, 0.1f, 1};
constexpr platform::Color kClear{0, 0, 0, 0};
constexpr platform::Color kWhite{1, 1, 1, 1};
constexpr float kSecondsBelowTitle = 90;

Panel Box(platform::ScreenRect rect, platform::Color colour) { return {rect, colour, "", 0, kWhite}; }

// A text centred at `centre` on a line as wide as the canvas.
Panel Line(platform::Vec2 centre, float canvasWidth, std::string text, int fontSize) {
  return {{centre, {canvasWidth, static_cast<float>(fontSize) * 1.5f}}, kClear, std::move(text), fontSize, kWhite};
}

}  // namespace

void AdvertScreen::Present(std::string placementId, Finish finish) {
  std::lock_guard lock(mutex_);
  waiting_.push_back({std::move(placementId), std::move(finish)});
}

void AdvertScreen::Advance(double realDt) {
  // The frame that brings an advert up takes nothing off its time, so a long frame cannot shorten
  // it.
  if (!current_) {
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) return;
    Request next = std::move(waiting_.front());
    waiting_.pop_front();
    // It comes up now and runs from its full length.
    current_ = Shown{std::move(next.placementId), std::move(next.finish), lengthSeconds};
    return;
  }
  // Time overrun is not carried over: with 0.1 s left and a frame of 0.3 s the advert ends, and
  // the next one waiting comes up in a later call at full length.
  current_->secondsLeft -= realDt;
  if (current_->secondsLeft <= 0) End(platform::ShowOutcome::Watched);
}

bool AdvertScreen::Press(platform::Vec2 point, platform::Vec2 canvasSize) {
  if (!current_) return false;
  if (CloseButton(canvasSize).Contains(point)) End(platform::ShowOutcome::Skipped);
  return true;
}

void AdvertScreen::Clear() {
  current_.reset();
  std::lock_guard lock(mutex_);
  waiting_.clear();
}

int AdvertScreen::secondsLeft() const {
  return current_ ? static_cast<int>(std::ceil(std::max(0.0, current_->secondsLeft))) : 0;
}

// Needs an advert in `current_`; both callers check. The mutex is not held here, so the outcome
// may call Present without deadlock.
void AdvertScreen::End(platform::ShowOutcome outcome) {
  // Taken out first: the outcome may bring the next request in at once.
  Finish finish = std::move(current_->finish);
  current_.reset();
  if (finish) finish(outcome);
}

platform::ScreenRect AdvertScreen::CloseButton(platform::Vec2 canvasSize) {
  // The rectangle is given by its centre: 24 + 64 / 2 = 56 units in from the right and top edges,
  // so 1280 x 720 puts it at (1224, 664).
  const float offset = kCloseButtonMargin + kCloseButtonSize / 2;
  return {{canvasSize.x - offset, canvasSize.y - offset}, {kCloseButtonSize, kCloseButtonSize}};
}

std::vector<Panel> AdvertScreen::Panels(platform::Vec2 canvasSize) const {
  if (!current_) return {};
  const platform::Vec2 middle = canvasSize * 0.5f;
  return {
      Box({middle, canvasSize}, kBackdrop),
      Line(middle, canvasSize.x, "Advert", kTitleFontSize),
      Line({middle.x, middle.y - kSecondsBelowTitle}, canvasSize.x, std::to_string(secondsLeft()), kSecondsFontSize),
      {CloseButton(canvasSize), kCloseColour, "X", kSecondsFontSize, kCloseCross},
  };
}

// ---- AdvertPresenter ---------------------------------------------------------------

AdvertPresenter::AdvertPresenter(AdvertScreen& screen, platform::AdSdk& sdk, AdvertScreen::Finish ended)
    : screen_(screen), sdk_(sdk) {
  sdk_.SetShowPresenter([&screen, ended](std::string placementId, AdvertScreen::Finish finish) {
    if (ended)
      finish = [ended, finish = std::move(finish)](platform::ShowOutcome outcome) {
        ended(outcome);
        finish(outcome);
      };
    screen.Present(std::move(placementId), std::move(finish));
  });
}

AdvertPresenter::~AdvertPresenter() {
  // The presenter goes before the queue is emptied, or an advert requested in between would stay
  // waiting on the screen.
  sdk_.SetShowPresenter({});
  screen_.Clear();
}

}  // namespace window
