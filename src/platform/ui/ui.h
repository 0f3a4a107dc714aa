#pragma once
// The interface: widgets laid out on rectangles, and the pointer event system
// that routes presses to them.
//
// Layout (screen coordinates are interface units, origin bottom-left, y up):
// - An object with a Canvas whose parent is not on the interface is a canvas
//   root: its rectangle is the canvas size, centred on (size / 2).
// - Every descendant of a canvas root is on the interface. Its rectangle's
//   centre is the parent rectangle's centre plus its local (x, y) times the
//   accumulated local scale of its parents; its size is its rectangle size
//   times that scale and its own local scale, scaled about its pivot (so a
//   pivot away from the centre moves the centre as the scale changes).
//   Rotation plays no part in the layout: presses find the upright rectangle,
//   and what is drawn turns about the pivot (DrawnElement).
// - Draw order: canvas roots in scene order; a parent is drawn below its
//   children, later siblings above earlier ones.
// - A modal panel (ModalPanel) takes the input: while it is shown nothing
//   drawn before it gets a press, wherever on the screen, and the objects it
//   covers are hidden until it goes.
// Pointer events:
// - Presses, moves and releases are queued from outside and delivered once a
//   frame by ProcessPointerEvents, in the order they were queued; each also
//   updates the touches of Input.
// - A press goes to the topmost element under the pointer that either
//   responds (an enabled PointerHandler component on an active object that
//   accepts presses: Button, Toggle, Slider, PointerRelay, or the game's own)
//   or blocks (an enabled Image with raycastTarget). From that element the
//   press goes to the nearest object, itself or a parent, with a responding
//   handler; if there is none, the press does nothing. So a panel image over
//   buttons stops presses, and a button's own icon does not.
// - Elements that neither respond nor block are passed through; so are
//   group opacities, whatever their alpha.
// - The pressed object's handlers get OnPointerDown; each move of the
//   pointer, OnDrag with the movement as delta; the release, OnEndDrag (only
//   if the pointer moved), OnPointerUp, and OnPointerClick when a press at
//   the release point would reach the same object. While it is pressed the
//   object is held (IsHeld), which the front ends draw as a pressed look.
// - Handlers that are no longer enabled and active are skipped; an exception
//   from one is logged and the others still run.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/assets.h"
#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/type.h"
#include "platform/core/value.h"

namespace platform {

class World;
class GameObject;
class Input;

// ---- pointer events ---------------------------------------------------------

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // screen, where the pointer is now
  Vec2 delta;          // movement since the pointer's previous event
  Vec2 pressPosition;  // where the press began
  // Handlers of one event share this data: a handler may mark it used, and
  // those after it see the mark.
  bool used = false;
  void Use() { used = true; }
};

// What a component implements to receive presses on its object's rectangle.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // False while presses should pass through (a button that is not interactable).
  virtual bool acceptsPointer() const { return true; }
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
};

// ---- listener lists ---------------------------------------------------------

// A listener wired in the scene file, as "/Path#Type.Operation" or
// "/Path#Type.Operation(argument)": it calls that operation of that
// component through World::CallOperation. Code cannot remove it.
struct PersistentListener {
  Ref<Component> target;  // empty once the component is destroyed
  std::string operation;
  Value argument;
  bool hasArgument = false;
};

// Calls one persistent listener; `passed` is the event's value, used when the
// listener has no argument of its own. Failures are logged.
void CallPersistentListener(const PersistentListener& listener, const Value& passed);

using ListenerId = uint64_t;

// A widget's event: the scene's listeners, then those added by code.
// - Invoke calls persistent listeners first, then run-time ones, each in the
//   order they were added.
// - A run-time listener removed during an invoke is not called by it; one
//   added during an invoke is first called by the next.
// - Copying a template copies the persistent listeners only.
template <class... Args>
class WidgetEvent {
  static_assert(sizeof...(Args) <= 1, "a widget event passes at most one value");

 public:
  using Listener = std::function<void(Args...)>;

  std::vector<PersistentListener> persistent;

  ListenerId AddListener(Listener listener) {
    const ListenerId id = nextId_++;
    runtime_.push_back({id, std::make_shared<const Listener>(std::move(listener))});
    return id;
  }
  bool RemoveListener(ListenerId id) {
    return std::erase_if(runtime_, [id](const Entry& e) { return e.id == id; }) > 0;
  }
  // Removes the listeners added by code; the scene's stay.
  void RemoveAllListeners() { runtime_.clear(); }
  size_t runtimeListenerCount() const { return runtime_.size(); }

  void Invoke(Args... args) const {
    const Value passed = Passed(args...);
    const std::vector<PersistentListener> wired = persistent;
    for (const PersistentListener& listener : wired) CallPersistentListener(listener, passed);
    const std::vector<Entry> added = runtime_;
    for (const Entry& entry : added)
      if (IsAdded(entry.id)) (*entry.call)(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<const Listener> call;
  };
  static Value Passed(Args... args) {
    if constexpr (sizeof...(Args) == 0) return Value();
    else return Value(args...);
  }
  bool IsAdded(ListenerId id) const {
    for (const Entry& e : runtime_)
      if (e.id == id) return true;
    return false;
  }

  std::vector<Entry> runtime_;
  ListenerId nextId_ = 1;
};

using PressEvent = WidgetEvent<>;
using ToggleEvent = WidgetEvent<bool>;
using SliderEvent = WidgetEvent<float>;

// ---- layout and look --------------------------------------------------------

class Canvas : public Component {
  KB_COMPONENT(Canvas)
 public:
  Vec2 size{1280, 720};
};

// Something drawn with a colour.
class Graphic : public Component {
  KB_COMPONENT(Graphic)
 public:
  Color color = Color::White();
  // The colour as drawn: alpha times the group opacities above.
  Color drawnColor() const;
};

// A text that does not fit its rectangle at fontSize is broken between words,
// then made smaller step by step down to minFontSize, and only then cut off
// at its rectangle's edges: it never draws outside its rectangle. The front
// end does the measuring, with its own font.
class Text : public Graphic {
  KB_COMPONENT(Text)
 public:
  std::string text;
  int fontSize = 24;
  int minFontSize = 0;  // 0: fontSize, so a text is not made smaller unless it says so

  // The smallest size the text may be drawn at: minFontSize, never above fontSize.
  int smallestFontSize() const { return minFontSize > 0 && minFontSize < fontSize ? minFontSize : fontSize; }
};

class Image : public Graphic {
  KB_COMPONENT(Image)
 public:
  const Sprite* sprite = nullptr;
  float fillAmount = 1;
  bool raycastTarget = true;  // blocks presses from reaching what is below
  // Above 0, the picture is drawn in nine pieces: its corners, the outer
  // quarter of the picture on each side, keep their shape at `border`
  // interface units (never more than half the rectangle), and the edges and
  // middle stretch between them; a rounded button keeps round corners at
  // any size.
  float border = 0;
};

// Multiplies the alpha of its object and everything below it. Input is unaffected.
class GroupOpacity : public Component {
  KB_COMPONENT(GroupOpacity)
 public:
  float alpha = 1;
};

// The product of the enabled group opacities on the object and its parents.
float EffectiveAlpha(const GameObject& object);

// A panel that takes the input while it is shown (pause, a dialog, a
// briefing): nothing drawn before it gets a press, and `covers` (objects
// that would show through it, such as the buttons of the menu it was opened
// from) are switched off while it is shown and switched on again when it
// goes, those of them that it switched off. `backdrop` is drawn over the
// whole canvas just below the panel.
class ModalPanel : public Component {
  KB_COMPONENT(ModalPanel)
 public:
  std::vector<Ref<GameObject>> covers;
  Color backdrop{0, 0, 0, 0.5f};

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::vector<Ref<GameObject>> hidden_;
};

// ---- widgets ----------------------------------------------------------------

class Button : public Component, public PointerHandler {
  KB_COMPONENT(Button)
 public:
  bool interactable = true;
  PressEvent onClick;

  // Enabled, interactable, on an active object.
  bool responding() const { return isActiveAndEnabled() && interactable; }
  // What a click does: runs onClick, only while responding.
  void Press();

  bool acceptsPointer() const override { return interactable; }
  void OnPointerClick(PointerEventData&) override { Press(); }
};

// A toggle shows its state: `graphic` is shown while it is on, `offGraphic`
// while it is off (either may be left out), brought up to date when the
// value changes, when the toggle is enabled and at every interface pass.
class Toggle : public Component, public PointerHandler {
  KB_COMPONENT(Toggle)
 public:
  bool isOn = false;
  bool interactable = true;
  ToggleEvent onValueChanged;  // gets the new value
  Ref<GameObject> graphic;
  Ref<GameObject> offGraphic;

  bool responding() const { return isActiveAndEnabled() && interactable; }
  // Listeners hear of a change, not of setting the same value again.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // What a click does: flips isOn, only while responding.
  void Press();

  bool acceptsPointer() const override { return interactable; }
  void OnPointerClick(PointerEventData&) override { Press(); }
  void OnEnabled() override { ShowState(); }
  void OnInterfacePass() override { ShowState(); }

 private:
  void ShowState();
};

// A horizontal slider: its rectangle's left edge is minValue, its right edge maxValue.
class Slider : public Component, public PointerHandler {
  KB_COMPONENT(Slider)
 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  bool interactable = true;
  SliderEvent onValueChanged;

  // Clamped to [minValue, maxValue]; listeners hear of a change.
  void SetValue(float v);
  float normalizedValue() const;

  bool acceptsPointer() const override { return interactable; }
  void OnPointerDown(PointerEventData& data) override { FollowPointer(data.position); }
  void OnDrag(PointerEventData& data) override { FollowPointer(data.position); }

 private:
  void FollowPointer(Vec2 screen);
};

// Hands pointer events on to handlers added in code, in the order added.
class PointerRelay : public Component, public PointerHandler {
  KB_COMPONENT_PLAIN(PointerRelay)
 public:
  using Handler = std::function<void(PointerEventData&)>;

  void AddDownHandler(Handler handler) { down_.push_back(std::move(handler)); }
  void AddDragHandler(Handler handler) { drag_.push_back(std::move(handler)); }
  void AddEndDragHandler(Handler handler) { endDrag_.push_back(std::move(handler)); }
  void AddUpHandler(Handler handler) { up_.push_back(std::move(handler)); }
  void ClearHandlers();

  void OnPointerDown(PointerEventData& data) override { Relay(down_, data); }
  void OnDrag(PointerEventData& data) override { Relay(drag_, data); }
  void OnEndDrag(PointerEventData& data) override { Relay(endDrag_, data); }
  void OnPointerUp(PointerEventData& data) override { Relay(up_, data); }

 private:
  static void Relay(const std::vector<Handler>& handlers, PointerEventData& data);
  std::vector<Handler> down_, drag_, endDrag_, up_;
};

// ---- the pointer event system -----------------------------------------------

struct ScreenRect {
  Vec2 centre;
  Vec2 size;
  Vec2 min() const { return centre - size * 0.5f; }
  Vec2 max() const { return centre + size * 0.5f; }
  // Edges included; an empty rectangle contains nothing.
  bool Contains(Vec2 point) const;
};

// An element as it is drawn: its upright rectangle (what presses find),
// turned in the screen's plane by its world rotation about its pivot.
struct DrawnElement {
  GameObject* object;
  ScreenRect rect;
  float alpha;        // EffectiveAlpha of the object
  Vec2 pivot;         // screen point it turns about
  Vec2 axisX{1, 0};   // its own x and y directions on the screen
  Vec2 axisY{0, 1};
  Color backdrop{0, 0, 0, 0};  // a modal panel's, over the whole canvas below it
  bool held = false;           // a pointer pressed it and has not let go

  // Where a point of the upright rectangle, given from its centre, is drawn.
  Vec2 Drawn(Vec2 fromCentre) const {
    const Vec2 p = rect.centre + fromCentre - pivot;
    return pivot + axisX * p.x + axisY * p.y;
  }
  Vec2 drawnCentre() const { return Drawn({0, 0}); }
  bool upright() const { return axisX.x == 1 && axisX.y == 0 && axisY.x == 0 && axisY.y == 1; }
};

class Interface {
 public:
  Interface(World& world, Input& input) : world_(world), input_(input) {}

  // ---- queued from outside --------------------------------------------------
  void PointerDown(int pointerId, Vec2 screen);
  void PointerMove(int pointerId, Vec2 screen);
  void PointerUp(int pointerId, Vec2 screen);
  // A press and release at one point.
  void Click(Vec2 screen, int pointerId = 0);

  // Called by the engine once a frame.
  void ProcessPointerEvents();

  // ---- layout and hit testing -----------------------------------------------
  // The object's rectangle, whether or not it is active; none when the object
  // is not on the interface.
  std::optional<ScreenRect> ScreenRectOf(const GameObject& object) const;
  // Throws std::invalid_argument when the object is not on the interface.
  Vec2 ScreenCentreOf(const GameObject& object) const;
  // Active interface objects, bottom first.
  std::vector<DrawnElement> DrawList() const;
  // The object whose handlers a press at `screen` would reach, or nullptr.
  GameObject* ObjectAt(Vec2 screen) const;
  // Whether a press at `screen` (by default the object's centre) reaches `target`.
  bool HitTest(const GameObject& target, Vec2 screen) const { return ObjectAt(screen) == &target; }
  bool HitTest(const GameObject& target) const;

  // Whether the pointer is pressed down and its press reached an object.
  bool IsPressing(int pointerId) const;
  // Whether a pointer's press reached the object and has not been let go.
  bool IsHeld(const GameObject& object) const;

  World& world() const { return world_; }

 private:
  enum class PointerAction { Down, Move, Up };
  struct QueuedEvent {
    PointerAction action;
    int pointerId;
    Vec2 position;
  };
  struct Press {
    int pointerId;
    Ref<GameObject> target;
    std::vector<Ref<Component>> handlers;
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool dragged = false;
  };

  void HandleDown(int pointerId, Vec2 screen);
  void HandleMove(int pointerId, Vec2 screen);
  void HandleUp(int pointerId, Vec2 screen);
  Press* FindPress(int pointerId);
  void Deliver(const Press& press, PointerEventData& data, const char* callback,
               void (PointerHandler::*call)(PointerEventData&));
  PointerEventData DataFor(const Press& press, Vec2 screen, Vec2 delta) const;

  World& world_;
  Input& input_;
  std::vector<QueuedEvent> queue_;
  std::vector<Press> presses_;
};

// ---- the listener setting ---------------------------------------------------

namespace detail {
// Reads a list of "/Path#Type.Operation" or "/Path#Type.Operation(argument)". The
// argument is true, false, a number, a quoted text or a bare text.
// `valuePassed`: the event passes a value, so an operation that takes one
// needs no argument of its own.
std::vector<PersistentListener> LoadListeners(const Json& j, SceneLoadContext& ctx, bool valuePassed);
std::string DescribeListener(const PersistentListener& listener);
PersistentListener CopyListener(const PersistentListener& from, const CloneMap& map);
// The arguments of the listeners whose operation takes a scene name.
void ForEachListenedSceneName(const std::vector<PersistentListener>& listeners, const SceneNameVisitor& visit);
}  // namespace detail

template <class... Args> struct FieldCodec<WidgetEvent<Args...>> {
  static std::string TypeName() { return "a list of listeners \"/Path#Type.Operation\""; }
  static Value Read(const WidgetEvent<Args...>& event) {
    std::string text = "[";
    for (size_t i = 0; i < event.persistent.size(); ++i)
      text += (i ? ", " : "") + detail::DescribeListener(event.persistent[i]);
    return Value(text + "]");
  }
  static void Write(WidgetEvent<Args...>&, const Value&) {
    throw std::invalid_argument("listeners cannot be written from a script");
  }
  static void Load(WidgetEvent<Args...>& m, const Json& j, SceneLoadContext& ctx) {
    m.persistent = detail::LoadListeners(j, ctx, sizeof...(Args) > 0);
  }
  static void Copy(WidgetEvent<Args...>& to, const WidgetEvent<Args...>& from, const CloneMap& map) {
    to.persistent.clear();
    for (const PersistentListener& listener : from.persistent)
      to.persistent.push_back(detail::CopyListener(listener, map));
  }
  static void ForEachSceneName(const WidgetEvent<Args...>& event, const SceneNameVisitor& visit) {
    detail::ForEachListenedSceneName(event.persistent, visit);
  }
};

}  // namespace platform
