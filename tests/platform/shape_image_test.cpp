// A shape image draws its shapes through its view and cuts them off at its
// edge: what the front ends get is every shape's part inside the widget's
// rectangle or ellipse, in widget units from its centre.

#include "platform/ui/shape_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/canvas_fixture.h"

namespace {

using platform::Color;
using platform::ShapeClip;
using platform::ShapeImage;
using platform::Vec2;

struct Drawn {
  // A copy of the corners, because Draw hands them out after the callback that received them has
  // returned.
  std::vector<Vec2> corners;
  Color colour;
};

float Area(const std::vector<Vec2>& p) {
  float twice = 0;
  // The shoelace formula: the cross products of neighbouring corners add up to twice the area, and
  // the modulo joins the last corner to the first. The sign depends on the winding, so it is
  // dropped below and either direction gives the same area.
  for (size_t i = 0; i < p.size(); ++i) twice += p[i].x * p[(i + 1) % p.size()].y - p[i].y * p[(i + 1) % p.size()].x;
  return std::fabs(twice) / 2;
}

struct ShapeImageTest : testing_support::CanvasTest {
  ShapeImage* shapes = nullptr;
  void SetUp() override {
    CanvasTest::SetUp();
    shapes = Rect("Map", {0, 0}, {200, 100})->AddComponent<ShapeImage>();
  }
  std::vector<Drawn> Draw() const {
    std::vector<Drawn> drawn;
    // Half of the 200 by 100 widget made in SetUp: extents are passed as half sizes, measured from
    // the centre.
    shapes->ForEachDrawn({100, 50}, [&](std::span<const Vec2> corners, Color colour) {
      drawn.push_back({std::vector<Vec2>(corners.begin(), corners.end()), colour});
    });
    return drawn;
  }
};

TEST_F(ShapeImageTest, TheViewPutsItsCentreMidWidgetTurnedAndScaled) {
  shapes->viewCentre = {10, 20};
  shapes->viewScale = 2;
  shapes->viewAngle = 90;  // counter-clockwise: east comes out up
  // The point lies one unit east of the view's centre. Scale 2 makes that two units, and the
  // quarter turn points them up: (0, 2).
  const Vec2 east = shapes->ToWidget({11, 20});
  EXPECT_NEAR(east.x, 0, 1e-5);
  EXPECT_NEAR(east.y, 2, 1e-5);
  // FromWidget must undo ToWidget. The tolerance is wider here because the rounding of both
  // conversions adds up.
  const Vec2 back = shapes->FromWidget(shapes->ToWidget({-3, 7}));
  EXPECT_NEAR(back.x, -3, 1e-4);
  EXPECT_NEAR(back.y, 7, 1e-4);
}

TEST_F(ShapeImageTest, ShapesAreCutAtTheRectangleAndThoseOutsideDrawNothing) {
  // Box sizes are half sizes too: the {10, 5} box below comes out with an area of 20 * 10.
  shapes->AddBox({0, 0}, {500, 500}, 30, Color::White());  // covers the widget
  shapes->AddBox({400, 0}, {10, 10}, 0, Color::White());   // wholly right of it
  shapes->AddBox({0, 0}, {10, 5}, 0, {1, 0, 0, 1});        // wholly inside, drawn whole
  const std::vector<Drawn> drawn = Draw();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_NEAR(Area(drawn[0].corners), 200 * 100, 0.5);
  EXPECT_EQ(drawn[1].corners.size(), 4u);
  EXPECT_NEAR(Area(drawn[1].corners), 20 * 10, 1e-3);
  EXPECT_EQ(shapes->shapeCount(), 3u);
  // The bounds are those of the uncut shapes. A square of half size 500 turned by 30 degrees
  // (0.5236 radians) reaches 500 * (0.866 + 0.5), about 683, far beyond the widget's 100 and the
  // second box's 410.
  EXPECT_NEAR(shapes->boundsMax().x, 500 * (std::cos(0.5236f) + std::sin(0.5236f)), 0.01);
}

TEST_F(ShapeImageTest, AnEllipseCutsShapesToTheRoundEdge) {
  shapes->clip = ShapeClip::Ellipse;
  shapes->AddBox({0, 0}, {500, 500}, 0, Color::White());
  // The box's corner nearest the centre is (85, 35), and 0.85² + 0.7² = 1.21 is more than 1, so
  // the whole box lies outside.
  shapes->AddBox({95, 45}, {10, 10}, 0, Color::White());  // in the rectangle's corner, out of the ellipse
  const std::vector<Drawn> drawn = Draw();
  ASSERT_EQ(drawn.size(), 1u);
  // The ellipse's area, within what its polygon of corners leaves out.
  EXPECT_NEAR(Area(drawn[0].corners), 3.14159f * 100 * 50, 0.01 * 3.14159 * 100 * 50);
  // Each corner must satisfy the ellipse equation; the small excess allows for float rounding.
  for (const Vec2 c : drawn[0].corners) EXPECT_LE((c.x / 100) * (c.x / 100) + (c.y / 50) * (c.y / 50), 1.0001f);
  EXPECT_TRUE(shapes->InsideEdge({0, 49}, {100, 50}));
  EXPECT_FALSE(shapes->InsideEdge({90, 40}, {100, 50}));
  // The last argument is an inset: a point far to the right lands on the rim at 100 - 10 = 90.
  const Vec2 rim = shapes->OnEdge({300, 0}, {100, 50}, 10);
  EXPECT_NEAR(rim.x, 90, 1e-4);
  EXPECT_NEAR(rim.y, 0, 1e-4);
}

TEST_F(ShapeImageTest, TheEdgeIsABandInsideItDrawnOverTheShapes) {
  shapes->AddBox({0, 0}, {500, 500}, 0, Color::White());
  shapes->edgeColor = {1, 0, 0, 1};
  shapes->edgeWidth = 5;
  const std::vector<Drawn> drawn = Draw();
  // The box, then four pieces of band, one for each side of the rectangle.
  ASSERT_EQ(drawn.size(), 5u);
  float band = 0;
  for (size_t i = 1; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].colour.r, 1);
    EXPECT_EQ(drawn[i].colour.g, 0);
    band += Area(drawn[i].corners);
  }
  // A band 5 wide leaves an inner rectangle of 190 by 90. Pieces overlapping at the corners would
  // add up to more than the 2900 between the two.
  EXPECT_NEAR(band, 200 * 100 - 190 * 90, 0.01);
  shapes->clip = ShapeClip::Ellipse;
  EXPECT_EQ(Draw().size(), 1u + ShapeImage::kEllipseCorners);
}

TEST_F(ShapeImageTest, ShapesTakeTheWidgetsColourAndOpacity) {
  shapes->color = {1, 1, 0.5f, 1};
  // The group's 0.5 goes into the alpha, while the widget's own colour multiplies the box's
  // channel by channel: red 1 * 0.5, blue 0.5 * 1.
  shapes->gameObject().AddComponent<platform::GroupOpacity>()->alpha = 0.5f;
  shapes->AddBox({0, 0}, {1, 1}, 0, {0.5f, 1, 1, 1});
  const std::vector<Drawn> drawn = Draw();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(drawn[0].colour.r, 0.5f);
  EXPECT_FLOAT_EQ(drawn[0].colour.b, 0.5f);
  EXPECT_FLOAT_EQ(drawn[0].colour.a, 0.5f);
}

}  // namespace
