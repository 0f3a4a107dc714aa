#pragma once
// The adverts the simulated advertising SDK shows to a person: full screen
// over the game, a dark picture with "Advert" in the middle, the seconds left
// below it and a close button in the top-right corner.
// - An advert runs for `lengthSeconds` of real time (5 by default). Running
//   to the end counts as watched; the close button pressed before the end
//   closes it early and counts as skipped. Either way it goes at once and
//   the SDK hears the outcome.
// - The seconds left are shown rounded up: "5" at the start, "1" in the last
//   second.
// - An advert asked for while another is shown waits for its turn.
// - The layout is in interface units of the canvas it covers, so it scales
//   with the window as the interface does.
// Threading: Present may be called from any thread (the SDK calls it on the
// thread that showed the advert); everything else runs on the window's
// thread, and so does every outcome it reports.

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_sdk.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace window {

// A rectangle of colour, with a text centred on it when `text` is not empty.
struct Panel {
  platform::ScreenRect rect;
  platform::Color colour;
  std::string text;
  int fontSize = 0;
  platform::Color textColour{1, 1, 1, 1};
};

class AdvertScreen {
 public:
  using Finish = std::function<void(platform::ShowOutcome)>;

  static constexpr double kDefaultLengthSeconds = 5;
  static constexpr float kCloseButtonSize = 64;
  static constexpr float kCloseButtonMargin = 24;
  static constexpr int kTitleFontSize = 72;
  static constexpr int kSecondsFontSize = 40;

  // Settings
  double lengthSeconds = kDefaultLengthSeconds;

  // Asks for an advert; `finish` hears how it ended.
  void Present(std::string placementId, Finish finish);
  // Moves the advert on by `realDt` seconds: the first advert waiting comes
  // up, and one that has run its length ends as watched.
  void Advance(double realDt);
  // A press at `point` (interface units, y up) on a canvas of `canvasSize`;
  // true when an advert is shown, which takes every press: only the close
  // button answers it.
  bool Press(platform::Vec2 point, platform::Vec2 canvasSize);
  // Ends the advert shown and drops those waiting, telling no one: for when
  // nobody is left to look at them.
  void Clear();

  bool showing() const { return current_.has_value(); }
  // Whole seconds left, rounded up; 0 when none is shown.
  int secondsLeft() const;
  std::string placementShown() const { return current_ ? current_->placementId : std::string(); }

  static platform::ScreenRect CloseButton(platform::Vec2 canvasSize);
  // What to draw, bottom first; nothing when no advert is shown.
  std::vector<Panel> Panels(platform::Vec2 canvasSize) const;

 private:
  struct Request {
    std::string placementId;
    Finish finish;
  };
  struct Shown {
    std::string placementId;
    Finish finish;
    double secondsLeft;
  };

  void End(platform::ShowOutcome outcome);

  std::mutex mutex_;  // guards waiting_, which Present fills from any thread
  std::deque<Request> waiting_;
  std::optional<Shown> current_;
};

// Shows the SDK's adverts on `screen` while it lives: installs the screen as
// the SDK's presenter, and removes it again (dropping what the screen still
// shows) when it goes. `ended`, when given, hears each outcome just before
// the SDK does.
class AdvertPresenter {
 public:
  AdvertPresenter(AdvertScreen& screen, platform::AdSdk& sdk, AdvertScreen::Finish ended = {});
  ~AdvertPresenter();
  AdvertPresenter(const AdvertPresenter&) = delete;
  AdvertPresenter& operator=(const AdvertPresenter&) = delete;

 private:
  AdvertScreen& screen_;
  platform::AdSdk& sdk_;
};

}  // namespace window
