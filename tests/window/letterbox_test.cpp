/*
 * Checks how a 1280x720 canvas is fitted into windows of other shapes and how points are carried
 * between the two. Window points and the picture's rectangle count y from the top, while canvas
 * points and the OpenGL rectangle count it from the bottom.
 */
#include "window/letterbox.h"

#include <gtest/gtest.h>

namespace {

using platform::Vec2;
using window::Letterbox;

struct Fit {
  int windowWidth, windowHeight;
  window::PixelRect picture;
};

class LetterboxFit : public testing::TestWithParam<Fit> {};

// The 16:9 canvas fills the window where it can and keeps its aspect, with
// bars where it cannot.
TEST_P(LetterboxFit, PictureIsAsLargeAsFitsAndCentred) {
  const Fit fit = GetParam();
  const Letterbox box(fit.windowWidth, fit.windowHeight, {1280, 720});
  EXPECT_EQ(box.picture().x, fit.picture.x);
  EXPECT_EQ(box.picture().y, fit.picture.y);
  EXPECT_EQ(box.picture().width, fit.picture.width);
  EXPECT_EQ(box.picture().height, fit.picture.height);
}

// At 1000x1000 the width limits the scale to 0.78125: the height is 562.5, given as 563, with 218
// above it. At 2000x720 the height limits it, leaving (2000 - 1280) / 2 = 360 at each side.
INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFit,
                         testing::Values(Fit{1280, 720, {0, 0, 1280, 720}}, Fit{640, 360, {0, 0, 640, 360}},
                                         Fit{1000, 1000, {0, 218, 1000, 563}}, Fit{2000, 720, {360, 0, 1280, 720}}));

TEST(Letterbox, WindowPointsMapToInterfaceUnitsWithYUp) {
  const Letterbox box(1000, 1000, {1280, 720});
  const Vec2 bottomLeft = box.ToCanvas({0, 218 + 562.5f});
  EXPECT_NEAR(bottomLeft.x, 0, 0.01);
  EXPECT_NEAR(bottomLeft.y, 0, 0.01);
  const Vec2 centre = box.ToCanvas({500, 500});
  EXPECT_NEAR(centre.x, 640, 0.01);
  // The picture's top is a whole pixel, so the window's middle is 280.5 above its foot, or 359.04
  // units; hence the wider tolerance.
  EXPECT_NEAR(centre.y, 360, 1.2);
}

TEST(Letterbox, MappingGoesBothWays) {
  const Letterbox box(900, 1300, {1280, 720});
  for (const Vec2 p : {Vec2{0, 0}, Vec2{640, 360}, Vec2{1280, 720}, Vec2{13.5f, 701}}) {
    const Vec2 back = box.ToCanvas(box.ToWindow(p));
    EXPECT_NEAR(back.x, p.x, 0.001);
    EXPECT_NEAR(back.y, p.y, 0.001);
  }
}

// OpenGL counts rows from the bottom.
TEST(Letterbox, OpenGlRectCountsFromTheBottom) {
  // The bars here differ by a pixel, 268 above and 269 below, so an offset still counted from the
  // top would fail.
  const Letterbox box(1000, 1100, {1280, 720});
  EXPECT_EQ(box.openGlRect().y, 1100 - box.picture().y - box.picture().height);
  EXPECT_EQ(box.openGlRect().height, box.picture().height);
}

}  // namespace
