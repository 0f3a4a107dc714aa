/*
 * Draws the world from above, with world x to the right and world z up, on a small map around the
 * car and on a larger one of the whole city. The ground shapes are drawn once at the first frame;
 * after that each frame collects the drivable points and, if anything visible has changed, places
 * the car icon and marks on each map in use. Both maps share the collected points, but each has
 * its own pool of marks and its own record of what it last showed. A map's view must be set before
 * ShowOn, which converts world positions through it. The larger map is tied to the pause: opening
 * it freezes the game, and it closes once the game runs again.
 */
#include "scenes/mini_map.h"

#include <algorithm>
#include <cmath>

#include "controls/cockpit_support.h"
#include "missions/check_cube.h"
#include "platform/core/fields.h"
#include "platform/data/prefs_store.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/ui/ui.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;

// A box lying on the map plane: x is world x and y is world z. `half` is measured from the centre
// to the sides, before the turn by `angle`.
struct Footprint {
  Vec2 centre, half;
  float angle;  // degrees, counter-clockwise on the map
};

// The ground plan of the object's solid box collider, else of its drawn box.
bool FootprintOf(const platform::GameObject& object, Footprint& out) {
  Vec3 centre, size;
  const platform::BoxCollider* solid = nullptr;
  // The first collider that is not a trigger wins. Triggers are passed over because they mark
  // zones and block nothing.
  for (const platform::BoxCollider* box : object.GetComponents<platform::BoxCollider>())
    if (!box->isTrigger) {
      solid = box;
      break;
    }
  if (solid) {
    centre = solid->center;
    size = solid->size;
  } else if (const auto* drawn = object.GetComponent<platform::Renderer>()) {
    // Only the size comes from the renderer; the first choice, the collider, also brings its own
    // offset.
    size = drawn->size;
  } else {
    return false;
  }
  const platform::Transform& t = object.transform();
  // The collider's size is in the object's own units, so the scale of all its parents is applied
  // to get world units.
  const Vec3 scale = t.lossyScale();
  const Vec3 at = t.TransformPoint(centre);
  const Vec3 right = t.right();
  out.centre = {at.x, at.z};
  // The absolute value keeps mirrored objects drawable: size 4 at scale -2 gives a half width of
  // 4, not -4.
  out.half = {std::fabs(size.x * scale.x) / 2, std::fabs(size.z * scale.z) / 2};
  // The box's right side sets its turn: pointing to world +x gives 0 degrees, pointing to +z gives
  // 90.
  out.angle = std::atan2(right.z, right.x) * platform::mathf::kRad2Deg;
  return true;
}

// A lasting object, so ShowOn can bind a reference to either this or a stored label without making
// a copy for every mark.
const std::string kNoLabel;

// Degrees clockwise from north (world +z) of the object's heading.
float HeadingOf(const platform::Transform& t) {
  const Vec3 forward = t.forward();
  // x comes first so that the angle starts at north and grows clockwise: forward (1, 0, 0), due
  // east, gives 90, where the usual order would give 0.
  return std::atan2(forward.x, forward.z) * platform::mathf::kRad2Deg;
}

}  // namespace

void MiniMapLayer::Describe(platform::RecordBuilder<MiniMapLayer>& r) {
  r.Field("root", &MiniMapLayer::root);
  r.Field("color", &MiniMapLayer::color);
}

void MiniMapMarkGroup::Describe(platform::RecordBuilder<MiniMapMarkGroup>& r) {
  r.Field("root", &MiniMapMarkGroup::root);
  r.Field("color", &MiniMapMarkGroup::color);
  r.Field("numbered", &MiniMapMarkGroup::numbered);
  r.Field("pointsOnly", &MiniMapMarkGroup::pointsOnly);
}

void MiniMap::Describe(platform::TypeBuilder<MiniMap>& t) {
  t.Setting("map", &MiniMap::map);
  t.Setting("carIcon", &MiniMap::carIcon);
  t.Setting("markParent", &MiniMap::markParent);
  // Zero is excluded because OnFrame divides by the range.
  t.Setting("range", &MiniMap::range, platform::Range::Above(0, platform::kMostWorldSize));
  t.Setting("layers", &MiniMap::layers);
  t.Setting("markGroups", &MiniMap::markGroups);
  t.Setting("markTemplate", &MiniMap::markTemplate);
  t.Setting("bigMap", &MiniMap::bigMap);
  t.Setting("bigMapShapes", &MiniMap::bigMapShapes);
  t.Setting("bigMapCar", &MiniMap::bigMapCar);
  t.Setting("bigMapMarks", &MiniMap::bigMapMarks);
  t.Readable("northUp", &MiniMap::northUp);
  t.Readable("marks", [](const MiniMap& m) { return m.markNames(); });
  t.Readable("markCount", [](const MiniMap& m) { return static_cast<int>(m.marked.size()); });
  t.Readable("bigMapOpen", [](const MiniMap& m) { return m.bigMapOpen(); });
  t.Message("SetNorthUp", &MiniMap::SetNorthUp);
  t.Message("OnBtnOpenMap", &MiniMap::OnBtnOpenMap);
  t.Message("OnBtnCloseMap", &MiniMap::OnBtnCloseMap);
}

// Only a stored 1 keeps north up; with nothing stored, the map turns with the car.
bool MiniMap::StoredNorthUp() { return platform::PrefsStore::Current().ReadInt(kNorthUpKey, 0) == 1; }

// Changes the running map alone and stores nothing. The next frame picks it up through the view
// angle.
void MiniMap::SetNorthUp(bool keepNorthUp) { northUp = keepNorthUp; }

// Counts parents too, so a map whose parent is hidden is taken as closed.
bool MiniMap::bigMapOpen() const { return bigMap && bigMap->activeInHierarchy(); }

std::string MiniMap::markNames() const {
  std::string names;
  // Points destroyed since the last collection are skipped, and the comma goes in only between
  // names.
  for (const auto& point : marked)
    if (point) names += (names.empty() ? "" : ", ") + point->name();
  return names;
}

void MiniMap::OnCreated() { northUp = StoredNorthUp(); }

// The shapes are not drawn again after this, so an object that moves or is switched on later does
// not change on the map.
void MiniMap::OnFirstFrame() {
  if (map) DrawLayers(*map);
  if (bigMapShapes) {
    DrawLayers(*bigMapShapes);
    // Comes after the drawing because it fits the view to the bounds of the shapes just added.
    FitWholeCity(*bigMapShapes);
  }
}

void MiniMap::OnFrame() {
  // The larger map shows only over a paused game: whatever resumed it closed the map.
  if (bigMapOpen() && !GameFrozen(world())) bigMap->SetActive(false);
  // Done before looking for the car, so the readable list of marks stays current even while there
  // is no car. Both maps then use this one result.
  FindMarked();
  const platform::GameObject* car = FindDrivenCar(engine());
  // With no car, both maps keep the view and marks they had.
  if (!car) return;
  const Vec3 at = car->transform().position();
  const Vec2 carAt{at.x, at.z};
  const float heading = HeadingOf(car->transform());
  if (platform::ShapeImage* mini = map.get()) {
    mini->viewCentre = carAt;
    mini->viewAngle = northUp ? 0 : heading;  // turned so that the car heads up
    // Widget units per world unit. A widget 200 wide with a range of 50 gives 100 / 50 = 2, so
    // `range` is the distance from the centre to the left and right edges.
    mini->viewScale = mini->transform().rectSize().x * 0.5f / range;
    ShowOn({mini, carIcon.get(), markParent.get(), &pool_, &shown_}, carAt, heading);
  }
  // The larger map keeps the view that FitWholeCity gave it, and is updated only while it can be
  // seen.
  if (bigMapOpen() && bigMapShapes)
    ShowOn({bigMapShapes.get(), bigMapCar.get(), bigMapMarks.get(), &bigPool_, &bigShown_}, carAt, heading);
}

void MiniMap::OnBtnOpenMap() {
  // Refused while the game is frozen: the pause call is a toggle, so it would resume the game
  // instead of pausing it.
  if (!bigMap || bigMapOpen() || GameFrozen(world())) return;
  // The game is frozen before the map shows, because OnFrame closes a map that it finds open over
  // a running game.
  PauseOrResume();
  bigMap->SetActive(true);
}

void MiniMap::OnBtnCloseMap() {
  if (!bigMapOpen()) return;
  bigMap->SetActive(false);
  // Something else may have resumed the game already; toggling then would pause it again, so the
  // freeze is checked first.
  if (GameFrozen(world())) PauseOrResume();
}

// A toggle with no state of its own: the caller has to check whether the game is frozen to know
// which way it will go.
void MiniMap::PauseOrResume() {
  if (platform::GameObject* main = world().FindWithTag("MAIN"))
    world().SendMessage(*main, "SetPause", {}, platform::MessageMode::ReceiverExpected);
}

void MiniMap::DrawLayers(platform::ShapeImage& shapes) const {
  // Makes a second call replace the drawing instead of doubling it.
  shapes.ClearShapes();
  auto draw = [&](const platform::GameObject& object, platform::Color colour) {
    Footprint f;
    if (FootprintOf(object, f)) shapes.AddBox(f.centre, f.half, f.angle, colour);
  };
  for (const MiniMapLayer& layer : layers) {
    const platform::GameObject* root = layer.root.get();
    if (!root) continue;
    Footprint own;
    // A root with a footprint of its own stands for the whole layer as one box, and its children
    // are not drawn. Otherwise each active direct child gives a box; deeper levels are not
    // searched.
    if (FootprintOf(*root, own)) {
      draw(*root, layer.color);
      continue;
    }
    const platform::Transform& t = root->transform();
    for (int i = 0; i < t.childCount(); ++i) {
      const platform::GameObject& child = t.GetChild(i)->gameObject();
      if (child.activeInHierarchy()) draw(child, layer.color);
    }
  }
}

// North up, the whole of what is drawn in the widget, centred.
void MiniMap::FitWholeCity(platform::ShapeImage& shapes) const {
  const Vec2 lo = shapes.boundsMin(), hi = shapes.boundsMax();
  const Vec2 size = shapes.transform().rectSize();
  // At least one world unit each way, so an empty or flat drawing cannot cause a division by zero
  // below.
  const float width = std::max(hi.x - lo.x, 1.0f), height = std::max(hi.y - lo.y, 1.0f);
  shapes.viewCentre = (lo + hi) * 0.5f;
  shapes.viewAngle = 0;
  // The tighter direction decides, so nothing is cut off: a city of 1000 by 500 in a widget of 400
  // by 300 gives 0.4 and 0.6, and 0.4 is used.
  shapes.viewScale = std::min(size.x / width, size.y / height);
}

// Fills three lists in step: entry i of `marked`, `labels_` and `colours_` belongs to the same
// point. A point that is skipped must be skipped in all three.
void MiniMap::FindMarked() {
  marked.clear();
  labels_.clear();
  colours_.clear();
  for (const MiniMapMarkGroup& group : markGroups) {
    const platform::GameObject* root = group.root.get();
    if (!root || !root->activeInHierarchy()) continue;
    const platform::Transform& t = root->transform();
    for (int i = 0; i < t.childCount(); ++i) {
      platform::GameObject& point = t.GetChild(i)->gameObject();
      // A point is what carries a trigger cube; a mission's start area or its car is none.
      const PointCube& known = CubeOf(point);
      if (group.pointsOnly && !known.cube) continue;
      if (!Drivable(point, known)) continue;
      marked.emplace_back(&point);
      // The number is the child's place in its group, not a count of the marks shown. If only the
      // first and third children can be driven into, they read 1 and 3.
      labels_.push_back(group.numbered ? std::to_string(i + 1) : "");
      colours_.push_back(group.color);
    }
  }
}

// Compares and also records: when it returns false, the new state is already stored, so the caller
// has to draw it. Values are compared exactly, so even a tiny move of the car counts as a change.
bool MiniMap::SameAsShown(Shown& shown, const platform::ShapeImage& shapes, Vec2 carAt, float heading) const {
  const Vec2 size = shapes.transform().rectSize();
  bool same = shown.valid && shown.carAt == carAt && shown.heading == heading && shown.size == size &&
              shown.viewCentre == shapes.viewCentre && shown.viewAngle == shapes.viewAngle &&
              shown.viewScale == shapes.viewScale && shown.points.size() == marked.size();
  // The counts were compared first, so index i also exists in the recorded lists.
  for (size_t i = 0; same && i < marked.size(); ++i)
    same = shown.points[i] == marked[i].get() && shown.at[i] == marked[i]->transform().position();
  if (same) return true;
  // Starts out unset for a map never drawn, which forces its first drawing even if all the values
  // happen to match.
  shown.valid = true;
  shown.carAt = carAt;
  shown.viewCentre = shapes.viewCentre;
  shown.size = size;
  shown.heading = heading;
  shown.viewAngle = shapes.viewAngle;
  shown.viewScale = shapes.viewScale;
  shown.points.clear();
  shown.at.clear();
  for (const auto& point : marked) {
    // The address serves only to tell whether the same point stands at this place in the list. The
    // position is copied beside it, so a point that moves is noticed as well.
    shown.points.push_back(point.get());
    shown.at.push_back(point->transform().position());
  }
  return false;
}

void MiniMap::ShowOn(const View& view, Vec2 carAt, float heading) {
  platform::ShapeImage& shapes = *view.shapes;
  if (SameAsShown(*view.shown, shapes, carAt, heading)) return;
  const Vec2 half = shapes.transform().rectSize() * 0.5f;
  if (view.car) {
    const Vec2 drawnAt = shapes.ToWidget(carAt);
    view.car->SetAnchoredPosition(drawnAt);
    // The icon points up; turned by the heading left over once the map has turned.
    view.car->SetLocalRotation(platform::Quat::Euler(0, 0, shapes.viewAngle - heading));
  }
  if (!view.marks) return;
  // The nearest mark lies on top: marks are drawn farthest first.
  order_.resize(marked.size());
  distance_.resize(marked.size());
  for (size_t i = 0; i < marked.size(); ++i) {
    order_[i] = i;
    const Vec3 p = marked[i]->transform().position();
    // Distance over the ground: height is left out, so a point on a bridge counts by where it lies
    // on the map.
    distance_[i] = (Vec2{p.x, p.z} - carAt).Length();
  }
  // Distances 10, 50 and 30 give the order 1, 2, 0. The stable sort keeps points at equal distance
  // in list order, so they do not swap places from one redraw to the next.
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return distance_[a] > distance_[b]; });
  for (size_t k = 0; k < order_.size(); ++k) {
    const size_t i = order_[k];
    // k is the place in the drawing order and the pool slot, i the point shown there. A slot may
    // show another point at the next redraw, so everything about the mark is set anew below.
    Mark* mark = MarkAt(*view.pool, *view.marks, k);
    if (!mark) return;
    const Vec3 p = marked[i]->transform().position();
    const Vec2 w = shapes.ToWidget({p.x, p.z});
    const bool inside = shapes.InsideEdge(w, half, kRimInset);
    // A point beyond the edge is not dropped: its mark moves to the rim and shows which way to
    // drive.
    mark->object->transform().SetAnchoredPosition(inside ? w : shapes.OnEdge(w, half, kRimInset));
    if (platform::Image* image = mark->image.get()) image->color = colours_[i];
    // On the rim marks crowd together: only the ones on the map keep their number.
    if (platform::Text* label = mark->label.get()) {
      const std::string& shown = inside ? labels_[i] : kNoLabel;
      if (label->text != shown) label->text = shown;
    }
    if (platform::Transform* pointer = mark->pointer.get()) {
      pointer->gameObject().SetActive(!inside);
      // Outwards, towards the point: the pointer's picture points up.
      const float outwards = std::atan2(w.x, w.y) * platform::mathf::kRad2Deg;  // clockwise from up
      if (!inside) pointer->SetLocalRotation(platform::Quat::Euler(0, 0, -outwards));
    }
    mark->object->SetActive(true);
  }
  // The pool does not shrink. After five marks, a redraw with three switches slots 3 and 4 off and
  // keeps them for later.
  for (size_t i = marked.size(); i < view.pool->size(); ++i)
    if (platform::GameObject* spare = (*view.pool)[i].object.get()) spare->SetActive(false);
}

// Makes marks until the slot exists, then reuses them. The pointer leads into the vector, so it
// holds only until the pool next grows. Null means there is no template to copy or the slot's
// object is gone.
MiniMap::Mark* MiniMap::MarkAt(std::vector<Mark>& pool, platform::Transform& parent, size_t index) {
  while (pool.size() <= index) {
    if (!markTemplate) return nullptr;
    platform::GameObject* made = world().Instantiate(*markTemplate, &parent);
    made->SetName("Mark" + std::to_string(pool.size()));
    // The label and the pointer are optional children of the template, found by name. A part that
    // is missing stays null and ShowOn passes over it.
    Mark mark{made, made->GetComponent<platform::Image>(), nullptr, nullptr};
    if (platform::Transform* label = made->transform().Find("Label"))
      mark.label = label->gameObject().GetComponent<platform::Text>();
    if (platform::Transform* pointer = made->transform().Find("Pointer"))
      mark.pointer = platform::Ref<platform::Transform>(pointer, made->handle());
    pool.push_back(mark);
  }
  Mark& mark = pool[index];
  return mark.object ? &mark : nullptr;
}

// Remembers each point's cube, so the search through its children, inactive ones included, is not
// repeated every frame.
const MiniMap::PointCube& MiniMap::CubeOf(platform::GameObject& point) {
  PointCube& known = cubes_[&point];
  // The map is keyed by address, and a new object can get the address of a destroyed one, so the
  // entry also has to refer to this very object.
  if (known.point.get() != &point) {  // new, or another object where a destroyed one was
    std::vector<CheckCube*> cubes;
    point.GetComponentsInChildren<CheckCube>(cubes, true);
    // `single` holds for no cube as well as for one. With several, the stored cube only tells that
    // the point has one, and Drivable searches afresh.
    known = {&point, cubes.empty() ? nullptr : cubes.front(), cubes.size() <= 1};
  }
  return known;
}

// A point the car can drive into now: active, its cube (if any) armed.
bool MiniMap::Drivable(const platform::GameObject& point, const PointCube& known) {
  if (!point.activeInHierarchy()) return false;
  // With several cubes the one that counts can change as they are switched on and off, so it is
  // looked up each time.
  const CheckCube* cube = known.single ? known.cube.get() : point.GetComponentInChildren<CheckCube>();
  // A lone cube that is switched off is treated as no cube, and the point then counts as drivable
  // by being active.
  if (cube && known.single && !cube->gameObject().activeInHierarchy()) cube = nullptr;
  return !cube || !cube->triggered;
}

}  // namespace game
