#pragma once
// Flat shapes drawn in a widget, such as a map: convex polygons given in the
// shapes' own units (a map's metres, x to the right and y up), seen through
// a view and cut off at the widget's edge.
// - The view puts the point viewCentre of the shapes at the widget's centre,
//   turns the shapes viewAngle degrees counter-clockwise about it and scales
//   them by viewScale widget units per unit.
// - `clip` is the edge: the widget's rectangle, or the ellipse inside it
//   (a round map).
// - Each shape has its own colour, drawn times the widget's colour as drawn
//   (so a group opacity fades them all); later shapes lie over earlier ones.
// - With an edgeColor that shows and an edgeWidth above 0, a band of that
//   width along the inside of the edge is drawn over the shapes (a round
//   map's rim), as convex pieces like the shapes.
// - The front ends draw what ForEachDrawn gives: every shape as the convex
//   polygon left of it inside the edge, in widget units from its centre.
//   Shapes wholly outside cost no more than the test that finds so.
// Shapes are set from code (ClearShapes, AddPolygon, AddBox); a scene file
// sets the edge, the colour and the view.

#include <functional>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace platform {

enum class ShapeClip { Rectangle = 0, Ellipse = 1 };
KB_ENUM(ShapeClip, {"Rectangle", 0}, {"Ellipse", 1})

class ShapeImage : public Graphic {
  KB_COMPONENT(ShapeImage)
 public:
  // The ellipse's edge as a polygon of this many corners.
  static constexpr int kEllipseCorners = 48;

  ShapeClip clip = ShapeClip::Rectangle;
  Vec2 viewCentre{0, 0};
  float viewAngle = 0;  // degrees, counter-clockwise
  float viewScale = 1;  // widget units per unit of the shapes
  Color edgeColor{0, 0, 0, 0};
  float edgeWidth = 0;  // widget units

  void ClearShapes();
  // A convex polygon, its corners in order (either way round); fewer than
  // three corners draw nothing.
  void AddPolygon(std::span<const Vec2> corners, Color colour);
  // A rectangle about `centre`, `halfSize` each way, turned `angle` degrees
  // counter-clockwise.
  void AddBox(Vec2 centre, Vec2 halfSize, float angle, Color colour);
  size_t shapeCount() const { return shapes_.size(); }
  // The smallest upright rectangle holding every shape (zero without any).
  Vec2 boundsMin() const { return boundsMin_; }
  Vec2 boundsMax() const { return boundsMax_; }

  // Where a point of the shapes is drawn, in widget units from the widget's
  // centre, and back.
  Vec2 ToWidget(Vec2 point) const;
  Vec2 FromWidget(Vec2 widget) const;
  // Whether a point in widget units from the centre lies inside the edge of
  // a widget of half size `half`, `margin` units in from it.
  bool InsideEdge(Vec2 widget, Vec2 half, float margin = 0) const;
  // The point of the edge, `margin` units in, seen from the centre towards
  // `widget` (the centre itself for the centre).
  Vec2 OnEdge(Vec2 widget, Vec2 half, float margin = 0) const;

  // Every shape as drawn in a widget of half size `half`: the part inside
  // the edge, as a convex polygon in widget units from the centre, with its
  // colour times the widget's drawn colour; then the edge's band, if any.
  using DrawnShape = std::function<void(std::span<const Vec2> corners, Color colour)>;
  void ForEachDrawn(Vec2 half, const DrawnShape& draw) const;

 private:
  struct Shape {
    size_t first, count;
    Color colour;
  };
  std::vector<Vec2> EdgeCorners(Vec2 half) const;
  void DrawEdge(Vec2 half, const std::vector<Vec2>& outer, Color tint, const DrawnShape& draw) const;
  std::vector<Vec2> corners_;
  std::vector<Shape> shapes_;
  Vec2 boundsMin_{0, 0}, boundsMax_{0, 0};
};

}  // namespace platform
