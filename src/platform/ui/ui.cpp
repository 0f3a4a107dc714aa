/*
 * Loads and calls scene listeners, runs the widgets, lays them out from the canvas down and turns
 * pointer events into handler calls. DrawList walks the object tree with parents before children,
 * and ObjectAt reads that list backwards, so what is drawn last is hit first. PointerDown,
 * PointerMove and PointerUp only queue; ProcessPointerEvents then handles the queue in order. A
 * press that finds a target stays in presses_ from its down to its up, and its target and handlers
 * are looked up again at each use because a handler may destroy them.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "platform/core/world.h"
#include "platform/ui/input.h"

namespace platform {

// ---- listeners -----------------------------------------------------------------

void CallPersistentListener(const PersistentListener& listener, const Value& passed) {
  Component* target = listener.target.get();
  if (!target) {
    Log::Warning("listener " + listener.operation + ": its target was destroyed");
    return;
  }
  // Only std::invalid_argument is turned into a log entry here; any other exception goes on to the
  // caller.
  try {
    // An argument written in the listener wins over the event's value: SetIsOn(true) passes true
    // whatever the event sent.
    target->world().CallOperation(*target, listener.operation, listener.hasArgument ? listener.argument : passed);
  } catch (const std::invalid_argument& e) {
    Log::Error(std::string("listener on ") + target->gameObject().Path() + ": " + e.what());
  }
}

namespace detail {
namespace {

std::string Trimmed(std::string_view text) {
  // The casts to unsigned char below matter because std::isspace is undefined for negative char
  // values, which bytes outside ASCII can be.
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

// Tries the most specific reading first: true and false, then quoted text, then a number, and
// otherwise the text as it stands. So 5 is an int, 5.0 and 1e3 are floats, and "5" in quotes stays
// a string.
Value ParseArgument(const std::string& text) {
  if (text == "true") return Value(true);
  if (text == "false") return Value(false);
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
    return Value(text.substr(1, text.size() - 2));
  try {
    size_t used = 0;
    if (text.find_first_of(".eE") == std::string::npos) {
      int whole = std::stoi(text, &used);
      // The whole text must be used up, so 12px is not taken as 12 but falls through to a string.
      // A number out of range makes the parser throw and ends as a string too.
      if (used == text.size()) return Value(whole);
    } else {
      float number = std::stof(text, &used);
      if (used == text.size()) return Value(number);
    }
  } catch (const std::exception&) {
  }
  return Value(text);
}

PersistentListener LoadListener(const Json& j, SceneLoadContext& ctx, bool valuePassed) {
  if (!json_access::IsString(j)) ctx.Fail("expected a listener \"/Path#Type.Operation\", got " + json_access::Dump(j));
  const std::string text = json_access::GetString(j);
  const size_t hash = text.find('#');
  // Searching from the hash on keeps a dot in an object's name from being taken for the one before
  // the operation: in /Level.1/Door#Toggle.Press the type is Toggle.
  const size_t dot = text.find('.', hash == std::string::npos ? 0 : hash);
  if (hash == std::string::npos || dot == std::string::npos)
    ctx.Fail("a listener is written \"/Path#Type.Operation\", not '" + text + "'");
  const std::string typeName = text.substr(hash + 1, dot - hash - 1);
  std::string operation = text.substr(dot + 1);

  PersistentListener listener;
  if (const size_t open = operation.find('('); open != std::string::npos) {
    if (operation.back() != ')') ctx.Fail("unclosed argument in listener '" + text + "'");
    // Takes what lies between the brackets: SetIsOn(true) has 13 characters with the bracket at
    // index 7, leaving 13 - 7 - 2 = 4 for the argument.
    const std::string argument = Trimmed(std::string_view(operation).substr(open + 1, operation.size() - open - 2));
    operation.resize(open);
    // Empty brackets count as no argument, so Press() and Press mean the same.
    if (!argument.empty()) {
      listener.argument = ParseArgument(argument);
      listener.hasArgument = true;
    }
  }
  listener.operation = Trimmed(operation);

  Component* target = ctx.ResolveComponent(text.substr(0, dot), typeName, [](Component&) { return true; });
  // Looking the operation up while loading reports a misspelt name then, rather than when the
  // event first fires.
  const MessageInfo* info = target->type().FindMessage(listener.operation);
  if (!info) ctx.Fail(target->type().name + " has no operation " + listener.operation);
  // Serves only to test that the argument fits the operation; the listener keeps the value as it
  // was parsed.
  Value converted;
  if (listener.hasArgument && !ConvertArg(listener.argument, info->arg, converted))
    ctx.Fail(target->type().name + "." + listener.operation + " takes " + std::string(ToString(info->arg)) +
             ", not " + listener.argument.ToString());
  // Without an argument of its own the listener depends on the event's value. If the event passes
  // none, only an operation that takes nothing will do.
  if (!listener.hasArgument && !valuePassed && info->arg != ArgKind::None)
    ctx.Fail(target->type().name + "." + listener.operation + " takes " + std::string(ToString(info->arg)) +
             ": write it as " + listener.operation + "(value)");
  listener.target = target;
  return listener;
}

}  // namespace

std::vector<PersistentListener> LoadListeners(const Json& j, SceneLoadContext& ctx, bool valuePassed) {
  if (!json_access::IsArray(j)) ctx.Fail("expected a list of listeners, got " + json_access::Dump(j));
  std::vector<PersistentListener> listeners;
  const size_t n = json_access::Size(j);
  for (size_t i = 0; i < n; ++i) {
    std::string key = "[";
    key += std::to_string(i);
    key += ']';
    ctx.PushKey(key);
    listeners.push_back(LoadListener(json_access::At(j, i), ctx, valuePassed));
    ctx.PopKey();
  }
  return listeners;
}

std::string DescribeListener(const PersistentListener& listener) {
  Component* target = listener.target.get();
  std::string text = target ? target->gameObject().Path() + "#" + target->type().name : std::string("(destroyed)");
  text += "." + listener.operation;
  if (listener.hasArgument) text += "(" + listener.argument.ToString() + ")";
  return text;
}

PersistentListener CopyListener(const PersistentListener& from, const CloneMap& map) {
  // The copy starts with the old target and keeps it if that no longer resolves. The cast below
  // relies on the map giving a component for a component.
  PersistentListener copy = from;
  if (Object* target = Object::Resolve(from.target.keeper()))
    copy.target = static_cast<Component*>(map.MapOrSame(target));
  return copy;
}

void ForEachListenedSceneName(const std::vector<PersistentListener>& listeners, const SceneNameVisitor& visit) {
  for (size_t i = 0; i < listeners.size(); ++i) {
    const PersistentListener& listener = listeners[i];
    const Component* target = listener.target.get();
    if (!target || !listener.hasArgument) continue;
    const MessageInfo* operation = target->type().FindMessage(listener.operation);
    Value name;
    // Visits only arguments of operations marked as taking a scene name. The key passed along is
    // the listener's place in the list, written [0], [1] and so on, as in LoadListeners.
    if (operation && operation->argIsSceneName && ConvertArg(listener.argument, ArgKind::String, name))
      visit("[" + std::to_string(i) + "]", name.AsString());
  }
}

}  // namespace detail

// ---- look ----------------------------------------------------------------------

void Canvas::Describe(TypeBuilder<Canvas>& t) { t.Setting("size", &Canvas::size, Range::Above(0, kMostInterfaceSize)); }

void Graphic::Describe(TypeBuilder<Graphic>& t) { t.Setting("color", &Graphic::color); }

Color Graphic::drawnColor() const {
  Color drawn = color;
  drawn.a *= EffectiveAlpha(gameObject());
  return drawn;
}

void Text::Describe(TypeBuilder<Text>& t) {
  t.Base<Graphic>();
  t.Setting("text", &Text::text);
  t.Setting("fontSize", &Text::fontSize, Range::Between(1, 1000));
  t.Setting("minFontSize", &Text::minFontSize, Range::Between(0, 1000));
}

void Image::Describe(TypeBuilder<Image>& t) {
  t.Base<Graphic>();
  t.Setting("sprite", &Image::sprite);
  t.Setting("fillAmount", &Image::fillAmount, Range::Between(0, 1));
  t.Setting("raycastTarget", &Image::raycastTarget);
  t.Setting("border", &Image::border, Range::Between(0, 4096));
}

void GroupOpacity::Describe(TypeBuilder<GroupOpacity>& t) { t.Setting("alpha", &GroupOpacity::alpha, Range::Between(0, 1)); }

void ModalPanel::Describe(TypeBuilder<ModalPanel>& t) {
  t.Setting("covers", &ModalPanel::covers);
  t.Setting("backdrop", &ModalPanel::backdrop);
}

void ModalPanel::OnEnabled() {
  // Remembers only the covers that were themselves switched on, so one that was already off is not
  // switched on when the panel closes.
  hidden_.clear();
  for (const Ref<GameObject>& covered : covers)
    if (covered && covered->activeSelf()) {
      covered->SetActive(false);
      hidden_.push_back(covered);
    }
}

// hidden_ is emptied before the first SetActive call, so if that call leads to this panel being
// enabled again, the new list does not disturb the one being walked.
void ModalPanel::OnDisabled() {
  // Only what this panel hid comes back: a cover switched off by someone
  // else meanwhile stays off.
  for (const Ref<GameObject>& covered : std::exchange(hidden_, {}))
    if (covered) covered->SetActive(true);
}

// Multiplies the enabled groups on the object and on all its ancestors: 0.5 inside 0.5 gives 0.25.
// CollectDrawn reaches the same product from the top down.
float EffectiveAlpha(const GameObject& object) {
  float alpha = 1;
  for (const GameObject* o = &object; o; o = o->parent())
    for (GroupOpacity* group : o->GetComponents<GroupOpacity>())
      if (group->enabled()) alpha *= group->alpha;
  return alpha;
}

// ---- widgets -------------------------------------------------------------------

void Button::Describe(TypeBuilder<Button>& t) {
  t.Setting("interactable", &Button::interactable);
  t.Setting("onClick", &Button::onClick);
  t.Message("Press", &Button::Press);
}

void Button::Press() {
  if (responding()) onClick.Invoke();
}

void Toggle::Describe(TypeBuilder<Toggle>& t) {
  t.Setting("isOn", &Toggle::isOn);
  t.Setting("interactable", &Toggle::interactable);
  t.Setting("onValueChanged", &Toggle::onValueChanged);
  t.Setting("graphic", &Toggle::graphic);
  t.Setting("offGraphic", &Toggle::offGraphic);
  t.Message("SetIsOn", &Toggle::SetIsOn);
  t.Message("Press", &Toggle::Press);
}

void Toggle::SetIsOn(bool on) {
  // Setting the same state again fires no event, which also stops two toggles that set each other
  // from calling back and forth endlessly.
  if (isOn == on) return;
  isOn = on;
  // State and graphics change before the listeners run, so a listener that looks at the toggle
  // finds the new state.
  ShowState();
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowState();
}

void Toggle::ShowState() {
  // Both graphics are optional, and SetActive is called only where the object is not yet in the
  // wanted state.
  if (graphic && graphic->activeSelf() != isOn) graphic->SetActive(isOn);
  if (offGraphic && offGraphic->activeSelf() == isOn) offGraphic->SetActive(!isOn);
}

void Toggle::Press() {
  if (responding()) SetIsOn(!isOn);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Setting("value", &Slider::value);
  t.Setting("minValue", &Slider::minValue);
  t.Setting("maxValue", &Slider::maxValue);
  t.Setting("interactable", &Slider::interactable);
  t.Setting("onValueChanged", &Slider::onValueChanged);
  t.Message("SetValue", &Slider::SetValue);
}

void Slider::SetValue(float v) {
  // minValue may be larger than maxValue, for a slider that runs backwards; the clamp needs the
  // two in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = mathf::Clamp(v, lo, hi);
  // Compared after clamping: on a slider from 0 to 10 already at 10, SetValue(15) becomes 10 and
  // fires nothing.
  if (v == value) return;
  value = v;
  onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const { return mathf::InverseLerp(minValue, maxValue, value); }

void Slider::FollowPointer(Vec2 screen) {
  const std::optional<ScreenRect> rect = world().subsystem<Interface>().ScreenRectOf(gameObject());
  if (!rect || rect->size.x <= 0) return;
  // A rectangle 200 wide starting at x = 100 puts a pointer at 150 a quarter of the way along,
  // which on a range of 0 to 8 sets 2. Pointers past either end give that end's value.
  const float along = mathf::Clamp01((screen.x - rect->min().x) / rect->size.x);
  SetValue(mathf::LerpUnclamped(minValue, maxValue, along));
}

void PointerRelay::ClearHandlers() {
  down_.clear();
  drag_.clear();
  endDrag_.clear();
  up_.clear();
}

void PointerRelay::Relay(const std::vector<Handler>& handlers, PointerEventData& data) {
  // A handler may add handlers: walk a copy.
  const std::vector<Handler> calls = handlers;
  for (const Handler& call : calls) call(data);
}

// ---- layout --------------------------------------------------------------------

bool ScreenRect::Contains(Vec2 point) const {
  // The test below includes the borders, so without this line a rectangle of no size would still
  // contain its own centre.
  if (size.x <= 0 || size.y <= 0) return false;
  const Vec2 lo = min(), hi = max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y;
}

namespace {

// A rectangle on screen, the point it turns and scales about, and the scale
// its children's placement is multiplied by.
struct Frame {
  ScreenRect rect;
  Vec2 pivot;
  Vec2 childScale{1, 1};
};

Frame RootFrame(const Canvas& canvas) {
  // Spans from 0 to the canvas's size. The transform of a root canvas plays no part in the layout.
  const Vec2 centre = canvas.size * 0.5f;
  return {{centre, canvas.size}, centre, {1, 1}};
}

Vec2 Times(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

Frame ChildFrame(const Frame& parent, const GameObject& child) {
  const Transform& t = child.transform();
  const Vec3 ownScale3 = t.localScale();
  const Vec2 ownScale{ownScale3.x, ownScale3.y};
  const Vec2 scale = Times(parent.childScale, ownScale);
  // Unscaled by its own scale, the rectangle sits where its parent puts it;
  // its own scale then grows or shrinks it about its pivot.
  const Vec2 centre = parent.rect.centre + Times(t.anchoredPosition(), parent.childScale);
  const Vec2 unscaledSize = Times(t.rectSize(), parent.childScale);
  // The pivot is a fraction of the rectangle, with (0.5, 0.5) its centre. For a child 100 wide
  // centred at x = 400, a pivot of 0 lies at x = 350; an own scale of 2 then makes it 200 wide
  // with its centre at 450, and the left side stays at 350.
  const Vec2 pivot = centre + Times(t.pivot() - Vec2{0.5f, 0.5f}, unscaledSize);
  const Vec2 size = Times(t.rectSize(), scale);
  // A negative scale mirrors the placement, so the size is made positive here, while the signed
  // scale is handed on to the children.
  return {{pivot + Times(centre - pivot, ownScale), {std::fabs(size.x), std::fabs(size.y)}}, pivot, scale};
}

Vec2 Flat(Vec3 v) { return {v.x, v.y}; }

// Climbs to the topmost canvas and builds the frames on the way back down. A canvas below another
// is therefore placed as an ordinary child, and an object with no canvas at or above it has no
// frame. Unlike CollectDrawn, this does not ask whether objects are active.
std::optional<Frame> FrameOf(const GameObject& object) {
  if (const GameObject* parent = object.parent())
    if (std::optional<Frame> parentFrame = FrameOf(*parent)) return ChildFrame(*parentFrame, object);
  if (const Canvas* canvas = object.GetComponent<Canvas>()) return RootFrame(*canvas);
  return std::nullopt;
}

// Only this object's own groups; CollectDrawn passes the ancestors' product down, which saves
// climbing the tree for each object.
float OwnAlpha(const GameObject& object) {
  float alpha = 1;
  for (GroupOpacity* group : object.GetComponents<GroupOpacity>())
    if (group->enabled()) alpha *= group->alpha;
  return alpha;
}

const ModalPanel* ShownModal(const GameObject& object) {
  const auto* modal = object.GetComponent<ModalPanel>();
  return modal && modal->isActiveAndEnabled() ? modal : nullptr;
}

void CollectDrawn(GameObject& object, const std::optional<Frame>& parentFrame, float parentAlpha,
                  std::vector<DrawnElement>& out) {
  if (!object.activeInHierarchy()) return;
  const float alpha = parentAlpha * OwnAlpha(object);
  const Canvas* canvas = object.GetComponent<Canvas>();
  if (canvas && !canvas->enabled()) return;  // a switched-off canvas draws nothing below it
  // Stays empty outside a canvas. Such an object is not listed, but its children are still visited
  // because a canvas may sit further down.
  std::optional<Frame> frame;
  if (parentFrame) frame = ChildFrame(*parentFrame, object);
  else if (canvas) frame = RootFrame(*canvas);
  if (frame) {
    // The rectangle is laid out unturned; the rotation travels beside it as the object's right and
    // up directions, flattened to x and y.
    const Quat rotation = object.transform().rotation();
    DrawnElement drawn{&object, frame->rect, alpha, frame->pivot,
                       Flat(rotation * Vec3::Right()), Flat(rotation * Vec3::Up())};
    if (const ModalPanel* modal = ShownModal(object)) {
      drawn.backdrop = modal->backdrop;
      // The backdrop fades with the panel's group opacity.
      drawn.backdrop.a *= alpha;
    }
    out.push_back(drawn);
  }
  for (GameObject* child : object.children()) CollectDrawn(*child, frame, alpha, out);
}

PointerHandler* RespondingHandler(Component& c) {
  // A cast across to an interface that not every component implements; it gives null for those
  // that do not.
  auto* handler = dynamic_cast<PointerHandler*>(&c);
  return handler && c.isActiveAndEnabled() && handler->acceptsPointer() ? handler : nullptr;
}

bool HasRespondingHandler(const GameObject& object) {
  for (Component* c : object.GetComponents<Component>())
    if (RespondingHandler(*c)) return true;
  return false;
}

bool BlocksPresses(const GameObject& object) {
  for (Image* image : object.GetComponents<Image>())
    if (image->raycastTarget && image->isActiveAndEnabled()) return true;
  return false;
}

}  // namespace

std::optional<ScreenRect> Interface::ScreenRectOf(const GameObject& object) const {
  std::optional<Frame> frame = FrameOf(object);
  if (!frame) return std::nullopt;
  return frame->rect;
}

Vec2 Interface::ScreenCentreOf(const GameObject& object) const {
  std::optional<ScreenRect> rect = ScreenRectOf(object);
  if (!rect) throw std::invalid_argument(object.Path() + " is not on the interface");
  return rect->centre;
}

std::vector<DrawnElement> Interface::DrawList() const {
  std::vector<DrawnElement> drawn;
  for (GameObject* root : world_.roots()) CollectDrawn(*root, std::nullopt, 1, drawn);
  // A press whose target was destroyed marks nothing, since each element has an object.
  for (const Press& press : presses_)
    for (DrawnElement& element : drawn)
      if (element.object == press.target.get()) element.held = true;
  return drawn;
}

GameObject* Interface::ObjectAt(Vec2 screen) const {
  const std::vector<DrawnElement> drawn = DrawList();
  // The topmost modal panel is the floor: what is drawn before it gets nothing.
  auto floor = drawn.rend();
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
    if (ShownModal(*it->object)) {
      // Going backwards, the next step past the panel is the end of the search, so the panel
      // itself can still be hit. With Menu, Panel and Close drawn in that order, only Close and
      // then Panel are tried.
      floor = std::next(it);
      break;
    }
  for (auto it = drawn.rbegin(); it != floor; ++it) {
    GameObject& object = *it->object;
    if (!it->rect.Contains(screen)) continue;
    // An object with neither a responding handler nor a blocking image lets the press through to
    // what is drawn beneath it.
    if (!HasRespondingHandler(object) && !BlocksPresses(object)) continue;
    for (GameObject* o = &object; o; o = o->parent())
      if (HasRespondingHandler(*o)) return o;
    // A blocking image with no handler at or above it swallows the press, so nothing underneath
    // receives it.
    return nullptr;
  }
  return nullptr;
}

bool Interface::HitTest(const GameObject& target) const {
  std::optional<ScreenRect> rect = ScreenRectOf(target);
  return rect && HitTest(target, rect->centre);
}

// ---- pointer events ------------------------------------------------------------

void Interface::PointerDown(int pointerId, Vec2 screen) { queue_.push_back({PointerAction::Down, pointerId, screen}); }
void Interface::PointerMove(int pointerId, Vec2 screen) { queue_.push_back({PointerAction::Move, pointerId, screen}); }
void Interface::PointerUp(int pointerId, Vec2 screen) { queue_.push_back({PointerAction::Up, pointerId, screen}); }

void Interface::Click(Vec2 screen, int pointerId) {
  PointerDown(pointerId, screen);
  PointerUp(pointerId, screen);
}

void Interface::ProcessPointerEvents() {
  // Events queued by handlers wait for the next frame.
  const std::vector<QueuedEvent> events = std::exchange(queue_, {});
  for (const QueuedEvent& e : events) {
    switch (e.action) {
      case PointerAction::Down: HandleDown(e.pointerId, e.position); break;
      case PointerAction::Move: HandleMove(e.pointerId, e.position); break;
      case PointerAction::Up: HandleUp(e.pointerId, e.position); break;
    }
  }
}

bool Interface::IsPressing(int pointerId) const {
  return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointerId == pointerId; });
}

bool Interface::IsHeld(const GameObject& object) const {
  return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) { return p.target.get() == &object; });
}

// The pointer leads into presses_ and is valid only until that list changes, which is why
// HandleMove and HandleUp copy the press before calling handlers.
Interface::Press* Interface::FindPress(int pointerId) {
  for (Press& p : presses_)
    if (p.pointerId == pointerId) return &p;
  return nullptr;
}

PointerEventData Interface::DataFor(const Press& press, Vec2 screen, Vec2 delta) const {
  PointerEventData data;
  data.pointerId = press.pointerId;
  data.position = screen;
  data.delta = delta;
  data.pressPosition = press.pressPosition;
  return data;
}

void Interface::Deliver(const Press& press, PointerEventData& data, const char* callback,
                        void (PointerHandler::*call)(PointerEventData&)) {
  for (const Ref<Component>& ref : press.handlers) {
    Component* c = ref.get();
    // Checked again for each call, because an earlier handler in the same round may have destroyed
    // or disabled this component.
    if (!c || !c->isActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<PointerHandler*>(c);
    world_.Guard(*c, callback, [&] { (handler->*call)(data); });
  }
}

void Interface::HandleDown(int pointerId, Vec2 screen) {
  if (FindPress(pointerId)) HandleUp(pointerId, screen);  // a release we never heard of
  // The input hears of every touch, including one that hits no widget. Such a touch gets no entry
  // in presses_, so its later moves and release reach the input alone.
  input_.TouchBegan(pointerId, screen);
  GameObject* target = ObjectAt(screen);
  if (!target) return;
  Press press{pointerId, target, {}, screen, screen, false};
  for (Component* c : target->GetComponents<Component>())
    if (RespondingHandler(*c)) press.handlers.emplace_back(c);
  // Recorded before the handlers run, so that IsPressing and IsHeld already answer true inside
  // OnPointerDown.
  presses_.push_back(press);
  PointerEventData data = DataFor(press, screen, {});
  Deliver(press, data, "OnPointerDown", &PointerHandler::OnPointerDown);
}

void Interface::HandleMove(int pointerId, Vec2 screen) {
  input_.TouchMoved(pointerId, screen);
  Press* found = FindPress(pointerId);
  if (!found || found->lastPosition == screen) return;
  const Vec2 delta = screen - found->lastPosition;
  found->lastPosition = screen;
  // Any change of position counts as a drag, with no minimum distance. It brings an OnEndDrag at
  // the release but does not rule out a click.
  found->dragged = true;
  const Press press = *found;  // handlers may press or release other pointers
  PointerEventData data = DataFor(press, screen, delta);
  Deliver(press, data, "OnDrag", &PointerHandler::OnDrag);
}

void Interface::HandleUp(int pointerId, Vec2 screen) {
  input_.TouchEnded(pointerId, screen);
  Press* found = FindPress(pointerId);
  if (!found) return;
  Press press = *found;
  // Removed before any handler runs, so IsPressing already answers false for this pointer during
  // the calls below.
  std::erase_if(presses_, [&](const Press& p) { return p.pointerId == pointerId; });
  // A release away from the last known position first delivers the missing movement: down at (10,
  // 10) and up at (30, 10) with no move between gives OnDrag with a delta of (20, 0), then
  // OnEndDrag and OnPointerUp.
  if (press.lastPosition != screen) {
    PointerEventData data = DataFor(press, screen, screen - press.lastPosition);
    press.dragged = true;
    press.lastPosition = screen;
    Deliver(press, data, "OnDrag", &PointerHandler::OnDrag);
  }
  PointerEventData data = DataFor(press, screen, {});
  if (press.dragged) Deliver(press, data, "OnEndDrag", &PointerHandler::OnEndDrag);
  Deliver(press, data, "OnPointerUp", &PointerHandler::OnPointerUp);
  GameObject* target = press.target.get();
  // A click needs the release to land on the object that was pressed. Both are looked up after
  // OnPointerUp, so a target destroyed or covered by that handler gets no click.
  if (target && ObjectAt(screen) == target) Deliver(press, data, "OnPointerClick", &PointerHandler::OnPointerClick);
}

}  // namespace platform
