#pragma once
// The HUD's map: a top-down view of the streets and blocks around the car
// the player drives, with marks for where to go, and a larger map of the
// whole city behind a tap.
//
// What is drawn comes from the scene's own objects, once, at the first frame:
// each of `layers` is a root object whose footprint (when it has a box of its
// own) or whose direct children's footprints are drawn in the layer's
// colour, in layer order. A footprint is the ground plan of an object's
// solid BoxCollider, or of its Renderer's box when it has no solid collider,
// where the object stands and turned as it is turned.
//
// The mini-map (`map`) centres on the car the player drives (the player's car,
// or the car a mission handed the wheel to), `range` metres from the centre
// to its edge along its width. `carIcon` at its centre shows the car's
// heading. The map keeps north up when "MiniMapNorthUp" is 1, and turns with
// the car otherwise (0, the default), so that the car heads up on it; read
// when the map is created and changed with SetNorthUp.
//
// Marks: every point of `markGroups` that the player can drive into now,
// each in its group's colour: a direct child of the group's root that is
// active, carries a trigger cube (a CheckCube on it or below it; any child
// counts for a group that is not pointsOnly) and whose cube has not fired.
// So the mission points show while no mission runs, a mission's goals
// while it runs (every parcel and checkpoint not yet passed, the
// place to go next), and a passed goal's mark goes. A numbered group labels
// its marks (their child "Label") with the point's place among the root's
// children, from 1. Marks are copies of `markTemplate` under `markParent`,
// the nearest drawn on top; one beyond the map's edge sits on its rim,
// unlabelled, with its child "Pointer" shown and turned towards the point.
//
// The larger map: OnBtnOpenMap (the mini-map's own button) pauses the game as
// its pause button does (the named message "SetPause" to the object tagged
// "MAIN") and shows `bigMap`, whose `bigMapShapes` show the whole city north
// up, with the car (`bigMapCar`) and the same marks (under `bigMapMarks`).
// OnBtnCloseMap hides it and resumes; and since it shows only while the
// game is paused, the back key, which resumes, closes it too.
//
// Readable: `marks`, the names of the marked points, in group and child
// order, joined by ", "; `markCount`; `northUp`; `bigMapOpen`.

#include <string>
#include <unordered_map>
#include <vector>

#include "missions/check_cube.h"
#include "platform/engine/behaviour.h"
#include "platform/ui/shape_image.h"
#include "platform/ui/ui.h"

namespace game {

struct MiniMapLayer {
  platform::Ref<platform::GameObject> root;
  platform::Color color = platform::Color::White();

  static void Describe(platform::RecordBuilder<MiniMapLayer>& r);
};

struct MiniMapMarkGroup {
  platform::Ref<platform::GameObject> root;
  platform::Color color = platform::Color::White();
  bool numbered = false;
  // Only children with a trigger cube are points (so a mission's start area
  // and its cars are none); false marks every active child (fuel stations).
  bool pointsOnly = true;

  static void Describe(platform::RecordBuilder<MiniMapMarkGroup>& r);
};

class MiniMap : public platform::Behaviour {
  KB_COMPONENT(MiniMap)
 public:
  static constexpr const char* kNorthUpKey = "MiniMapNorthUp";
  // A mark on the rim sits this many interface units inside the edge.
  static constexpr float kRimInset = 14;

  // Settings
  platform::Ref<platform::ShapeImage> map;
  platform::Ref<platform::Transform> carIcon;
  platform::Ref<platform::Transform> markParent;  // where the marks are made
  float range = 70;  // metres from the centre to the edge, across
  std::vector<MiniMapLayer> layers;
  std::vector<MiniMapMarkGroup> markGroups;
  platform::Ref<platform::GameObject> markTemplate;
  platform::Ref<platform::GameObject> bigMap;
  platform::Ref<platform::ShapeImage> bigMapShapes;
  platform::Ref<platform::Transform> bigMapCar;
  platform::Ref<platform::Transform> bigMapMarks;

  // State
  bool northUp = false;
  std::vector<platform::Ref<platform::GameObject>> marked;  // the points marked now

  static bool StoredNorthUp();
  void SetNorthUp(bool keepNorthUp);
  void OnBtnOpenMap();
  void OnBtnCloseMap();
  bool bigMapOpen() const;
  std::string markNames() const;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  // A mark made from `markTemplate`, with the parts that change found once.
  struct Mark {
    platform::Ref<platform::GameObject> object;
    platform::Ref<platform::Image> image;
    platform::Ref<platform::Text> label;
    platform::Ref<platform::Transform> pointer;
  };
  // A point's trigger cube, looked for once: the map asks every frame.
  struct PointCube {
    platform::Ref<platform::GameObject> point;
    platform::Ref<CheckCube> cube;
    bool single = true;  // at most one cube below the point
  };
  // What a map showed last: it is placed again only when something moved.
  struct Shown {
    bool valid = false;
    platform::Vec2 carAt, viewCentre, size;
    float heading = 0, viewAngle = 0, viewScale = 0;
    std::vector<const platform::GameObject*> points;
    std::vector<platform::Vec3> at;
  };
  struct View {
    platform::ShapeImage* shapes;
    platform::Transform* car;
    platform::Transform* marks;
    std::vector<Mark>* pool;
    Shown* shown;
  };
  void DrawLayers(platform::ShapeImage& shapes) const;
  void FitWholeCity(platform::ShapeImage& shapes) const;
  void FindMarked();
  // The car's arrow and the marks on a map whose view is set.
  void ShowOn(const View& view, platform::Vec2 carAt, float heading);
  // True when nothing the map shows moved since it was last placed; remembers it otherwise.
  bool SameAsShown(Shown& shown, const platform::ShapeImage& shapes, platform::Vec2 carAt, float heading) const;
  Mark* MarkAt(std::vector<Mark>& pool, platform::Transform& parent, size_t index);
  const PointCube& CubeOf(platform::GameObject& point);
  static bool Drivable(const platform::GameObject& point, const PointCube& known);
  void PauseOrResume();

  std::vector<Mark> pool_;     // marks of the mini-map
  std::vector<Mark> bigPool_;  // marks of the larger map
  Shown shown_, bigShown_;
  std::vector<std::string> labels_;  // of the marked points
  std::vector<platform::Color> colours_;
  std::unordered_map<const platform::GameObject*, PointCube> cubes_;
  std::vector<size_t> order_;     // of the marks, farthest first
  std::vector<float> distance_;  // of the marked points from the car
};

}  // namespace game
