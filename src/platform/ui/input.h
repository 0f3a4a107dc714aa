#pragma once
// Input state as game code reads it during a frame: keys by name, touches,
// and the device's acceleration.
//
// Keys (the back key is "Escape"; names are case-sensitive):
// - GetKeyDown / GetKeyUp are true for the one frame in which the key went
//   down / came up; GetKey is true from the down until the up.
// - A change injected between frames shows in the next frame; the per-frame
//   flags are cleared by EndFrame, at the very end of each frame.
// - A key that goes down and up before any frame has seen it down is held
//   for that one frame and comes up in the frame after, so no press is lost.
// Axes (a gamepad's sticks and triggers, see gamepad.h): graded values set
// from outside, read as they were last set; an axis never set reads 0.
// Touches (fed by the pointer system, in interface units, y up):
// - A touch is Began in its first frame, then Moved (when it moved during
//   the frame, with the movement as delta) or Stationary (delta zero), and
//   Ended in the frame it lifted; it is gone the frame after.
// - A touch that begins and lifts within one frame is Began in that frame and
//   Ended in the next.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static constexpr std::string_view kBackKey = "Escape";

  explicit Input(World& world) : world_(world) {}

  // ---- keys -----------------------------------------------------------------
  void SetKeyDown(std::string_view key);
  void SetKeyUp(std::string_view key);
  bool GetKeyDown(std::string_view key) const;
  bool GetKey(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;

  // ---- axes -----------------------------------------------------------------
  void SetAxis(std::string_view axis, float value);
  float GetAxis(std::string_view axis) const;

  // ---- touches --------------------------------------------------------------
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Throws std::out_of_range for an index outside [0, touchCount()).
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }

  // The pointer system reports each finger here; ids are reused once ended.
  void TouchBegan(int fingerId, Vec2 position);
  void TouchMoved(int fingerId, Vec2 position);
  void TouchEnded(int fingerId, Vec2 position);

  // ---- motion ---------------------------------------------------------------
  Vec3 acceleration() const { return acceleration_; }
  void SetAcceleration(Vec3 acceleration) { acceleration_ = acceleration; }

  // Called by the engine at the end of each frame.
  void EndFrame();

  World& world() const { return world_; }

 private:
  struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
    bool upAfterThisFrame = false;
  };
  struct TrackedTouch {
    Touch touch;
    bool endAfterThisFrame = false;
    Vec2 endPosition;
  };

  const KeyState* Find(std::string_view key) const;
  TrackedTouch* FindTouch(int fingerId);
  void RebuildTouchView();

  World& world_;
  std::map<std::string, KeyState, std::less<>> keys_;
  std::map<std::string, float, std::less<>> axes_;
  std::vector<TrackedTouch> tracked_;
  std::vector<Touch> touches_;  // what game code reads, in the order touches began
  Vec3 acceleration_;
};

}  // namespace platform
