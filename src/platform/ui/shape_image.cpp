/*
 * Keeps coloured convex polygons in one shared corner array and turns them into drawable pieces
 * whenever ForEachDrawn is called. Adding a shape appends its corners and grows the bounds, and
 * ClearShapes resets corners, shapes and bounds together. Drawing maps every corner through the
 * view, skips shapes wholly past one side of the widget, clips those that cross the edge, and
 * finally lays the edge band on top. ToWidget, FromWidget, InsideEdge and OnEdge answer questions
 * about the same view and edge without drawing.
 */
#include "platform/ui/shape_image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/fields.h"

namespace platform {
namespace {

// Positive when b points to the left of a, negative to the right: (1, 0) with (0, 1) gives 1. The
// clip and the winding test below both rely on this sign.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The unit circle as the ellipse's corners, counter-clockwise.
const std::array<Vec2, ShapeImage::kEllipseCorners>& UnitCircle() {
  static const std::array<Vec2, ShapeImage::kEllipseCorners> circle = [] {
    std::array<Vec2, ShapeImage::kEllipseCorners> corners;
    for (int i = 0; i < ShapeImage::kEllipseCorners; ++i) {
      const float a = 2 * mathf::kPi * static_cast<float>(i) / ShapeImage::kEllipseCorners;
      corners[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
    }
    return corners;
  }();
  return circle;
}

// The part of the convex polygon `in` on the left of every edge of the
// convex, counter-clockwise polygon `edge` (Sutherland and Hodgman).
void ClipTo(std::span<const Vec2> edge, std::vector<Vec2>& in, std::vector<Vec2>& scratch) {
  for (size_t e = 0; e < edge.size() && !in.empty(); ++e) {
    const Vec2 a = edge[e], b = edge[(e + 1) % edge.size()];
    const Vec2 along = b - a;
    scratch.clear();
    for (size_t i = 0; i < in.size(); ++i) {
      const Vec2 p = in[i], q = in[(i + 1) % in.size()];
      // Signed distances from the edge's line, both multiplied by the edge's length; that factor
      // cancels in the division below.
      const float sp = Cross(along, p - a), sq = Cross(along, q - a);
      if (sp >= 0) scratch.push_back(p);
      // The side from p to q crosses the line, so the signs differ and sp - sq cannot be zero.
      // With sp = 3 and sq = -1 the new corner lies 3/4 of the way to q.
      if ((sp >= 0) != (sq >= 0)) scratch.push_back(p + (q - p) * (sp / (sp - sq)));
    }
    in.swap(scratch);
  }
}

}  // namespace

void ShapeImage::Describe(TypeBuilder<ShapeImage>& t) {
  t.Base<Graphic>();
  t.Setting("clip", &ShapeImage::clip);
  t.Setting("viewCentre", &ShapeImage::viewCentre);
  t.Setting("viewAngle", &ShapeImage::viewAngle, Range::Between(-100000, 100000));
  t.Setting("viewScale", &ShapeImage::viewScale, Range::Above(0, 100000));
  t.Setting("edgeColor", &ShapeImage::edgeColor);
  t.Setting("edgeWidth", &ShapeImage::edgeWidth, Range::Between(0, kMostInterfaceSize));
  t.Readable("shapeCount", [](const ShapeImage& s) { return static_cast<int>(s.shapeCount()); });
}

void ShapeImage::ClearShapes() {
  corners_.clear();
  shapes_.clear();
  boundsMin_ = boundsMax_ = {0, 0};
}

void ShapeImage::AddPolygon(std::span<const Vec2> corners, Color colour) {
  if (corners.size() < 3) return;
  // Starts the bounds on a real corner. Otherwise the zeros left by ClearShapes would count as a
  // point: a shape from (5, 5) to (7, 7) would report a minimum of (0, 0).
  if (shapes_.empty()) boundsMin_ = boundsMax_ = corners[0];
  for (const Vec2 c : corners) {
    boundsMin_ = {std::min(boundsMin_.x, c.x), std::min(boundsMin_.y, c.y)};
    boundsMax_ = {std::max(boundsMax_.x, c.x), std::max(boundsMax_.y, c.y)};
  }
  // Must come before the insert, while corners_.size() is still the index of this shape's first
  // corner.
  shapes_.push_back({corners_.size(), corners.size(), colour});
  corners_.insert(corners_.end(), corners.begin(), corners.end());
}

void ShapeImage::AddBox(Vec2 centre, Vec2 halfSize, float angle, Color colour) {
  const float a = angle * mathf::kDeg2Rad;
  const Vec2 x{std::cos(a) * halfSize.x, std::sin(a) * halfSize.x};
  const Vec2 y{-std::sin(a) * halfSize.y, std::cos(a) * halfSize.y};
  const Vec2 corners[4] = {centre - x - y, centre + x - y, centre + x + y, centre - x + y};
  AddPolygon(corners, colour);
}

Vec2 ShapeImage::ToWidget(Vec2 point) const {
  const float a = viewAngle * mathf::kDeg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  const Vec2 d = point - viewCentre;
  return Vec2{c * d.x - s * d.y, s * d.x + c * d.y} * viewScale;
}

Vec2 ShapeImage::FromWidget(Vec2 widget) const {
  const float a = viewAngle * mathf::kDeg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  // Undoes ToWidget in reverse order, first the scale and then the turn. A scale of zero or less
  // counts as 1 to keep the division finite.
  const Vec2 d = widget / (viewScale > 0 ? viewScale : 1.0f);
  return viewCentre + Vec2{c * d.x + s * d.y, -s * d.x + c * d.y};
}

bool ShapeImage::InsideEdge(Vec2 widget, Vec2 half, float margin) const {
  const Vec2 reach{std::max(half.x - margin, 0.0f), std::max(half.y - margin, 0.0f)};
  if (clip == ShapeClip::Rectangle) return std::fabs(widget.x) <= reach.x && std::fabs(widget.y) <= reach.y;
  if (reach.x <= 0 || reach.y <= 0) return widget == Vec2{0, 0};
  const float u = widget.x / reach.x, v = widget.y / reach.y;
  return u * u + v * v <= 1;
}

Vec2 ShapeImage::OnEdge(Vec2 widget, Vec2 half, float margin) const {
  const Vec2 reach{std::max(half.x - margin, 0.0f), std::max(half.y - margin, 0.0f)};
  if (widget == Vec2{0, 0}) return widget;
  float scale;
  if (clip == ShapeClip::Rectangle) {
    const float sx = widget.x != 0 ? reach.x / std::fabs(widget.x) : INFINITY;
    const float sy = widget.y != 0 ? reach.y / std::fabs(widget.y) : INFINITY;
    // The smaller factor belongs to the side met first: reach (10, 5) and widget (20, 5) give 0.5
    // and 1, so the result is (10, 2.5). Points already inside are pushed outwards to the edge.
    scale = std::min(sx, sy);
  } else {
    const float u = reach.x > 0 ? widget.x / reach.x : 0, v = reach.y > 0 ? widget.y / reach.y : 0;
    scale = 1 / std::sqrt(u * u + v * v);
  }
  return widget * scale;
}

// The edge's corners, counter-clockwise, of a widget of half size `half`.
std::vector<Vec2> ShapeImage::EdgeCorners(Vec2 half) const {
  // The order of corners depends on `clip` alone, not on `half`, so DrawEdge can pair the outer
  // and inner edges by index.
  if (clip == ShapeClip::Rectangle) return {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  std::vector<Vec2> edge;
  for (const Vec2 unit : UnitCircle()) edge.push_back({unit.x * half.x, unit.y * half.y});
  return edge;
}

void ShapeImage::ForEachDrawn(Vec2 half, const DrawnShape& draw) const {
  if (half.x <= 0 || half.y <= 0) return;
  const Color tint = drawnColor();
  const std::vector<Vec2> edge = EdgeCorners(half);
  const float a = viewAngle * mathf::kDeg2Rad;
  const float c = std::cos(a) * viewScale, s = std::sin(a) * viewScale;
  std::vector<Vec2> polygon, scratch;
  for (const Shape& shape : shapes_) {
    polygon.clear();
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    bool inside = true;
    for (size_t i = 0; i < shape.count; ++i) {
      const Vec2 d = corners_[shape.first + i] - viewCentre;
      const Vec2 w{c * d.x - s * d.y, s * d.x + c * d.y};
      lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
      hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
      // Both kinds of edge are convex, so a convex polygon with every corner inside lies wholly
      // inside and can skip the clip.
      inside = inside && InsideEdge(w, half);
      polygon.push_back(w);
    }
    // Compares bounding boxes only. A shape near the corner of a round widget can pass this and
    // come out of the clip empty, which the size test below catches.
    if (hi.x < -half.x || lo.x > half.x || hi.y < -half.y || lo.y > half.y) continue;
    // A counter-clockwise polygon for the clip, whichever way round it was given.
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) area += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    if (area < 0) std::reverse(polygon.begin(), polygon.end());
    if (!inside) ClipTo(edge, polygon, scratch);
    if (polygon.size() < 3) continue;
    draw(polygon, {shape.colour.r * tint.r, shape.colour.g * tint.g, shape.colour.b * tint.b, shape.colour.a * tint.a});
  }
  DrawEdge(half, edge, tint, draw);
}

void ShapeImage::DrawEdge(Vec2 half, const std::vector<Vec2>& outer, Color tint, const DrawnShape& draw) const {
  // Limits the band so that the inner edge cannot turn inside out: half size (10, 4) with an
  // edgeWidth of 6 gives a width of 4 and an inner half size of (6, 0).
  const float width = std::min({edgeWidth, half.x, half.y});
  if (edgeColor.a <= 0 || width <= 0) return;
  const std::vector<Vec2> inner = EdgeCorners({half.x - width, half.y - width});
  const Color colour{edgeColor.r * tint.r, edgeColor.g * tint.g, edgeColor.b * tint.b, edgeColor.a * tint.a};
  for (size_t i = 0; i < outer.size(); ++i) {
    const size_t j = (i + 1) % outer.size();
    // A ring is not convex, so each side of the edge becomes its own four-cornered piece.
    const Vec2 piece[4] = {outer[i], outer[j], inner[j], inner[i]};
    draw(piece, colour);
  }
}

}  // namespace platform
