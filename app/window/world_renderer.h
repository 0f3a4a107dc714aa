#pragma once
// The world through the main camera: every renderer that the engine's own
// visibility pass found visible, drawn as its box (`size`, centred on its
// object, turned and scaled with it).
// - A box's colour is its material's "_Color" (white without a material); a
//   sprite renderer's is its own colour times that. Its picture is the
//   material's "_MainTex" from textures/NAME.png, shifted by the material's
//   texture offset, or a sprite renderer's sprite from sprites/NAME.png, when
//   the file is there; otherwise it is plain colour.
// - Flat shading by one sun light, high and from the side, over an ambient
//   light, so that faces turned away from the sun are still seen; a depth
//   buffer sorts what is in front.
// - The sky colour is behind everything, and a ground plane lies just below
//   the scene out to the far plane, so the world does not end where the
//   scene's own ground does.
// - See-through boxes (alpha below 1: beams, glass) are drawn after the
//   solid ones, furthest first, without hiding what is behind them.
// - The view is the camera's: its place and turn, vertical field of view,
//   near and far clip and 16:9 aspect. With no main camera nothing of the
//   world is drawn (the scenes that are all interface).

#include <vector>

#include "platform/core/math.h"
#include "window/gl_program.h"
#include "window/letterbox.h"

namespace platform {
class Engine;
class Camera;
class Renderer;
}  // namespace platform

namespace window {

class Pictures;

class WorldRenderer {
 public:
  static constexpr platform::Color kSky{0.58f, 0.74f, 0.9f, 1};
  static constexpr platform::Color kGround{0.33f, 0.45f, 0.3f, 1};
  // Where the light travels, down and across the scene.
  static constexpr platform::Vec3 kSunDirection{0.35f, -0.85f, 0.4f};
  static constexpr float kAmbient = 0.5f;
  // How far below the scene's origin the wide ground plane lies.
  static constexpr float kGroundDepth = 0.3f;

  explicit WorldRenderer(Pictures& pictures);
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // Clears `viewport` to the sky and draws the boxes; does nothing without a
  // main camera.
  void Draw(platform::Engine& engine, const PixelRect& viewport);

  // The camera's view and projection, world to clip space.
  static Mat4 ViewProjection(const platform::Camera& camera);

 private:
  struct Instance {
    Mat4 model;
    float colour[4];
    float uvOffset[4];
  };
  struct Box {
    Instance instance;
    unsigned texture;
    float distance;  // squared, from the eye
  };

  void Collect(platform::Engine& engine, platform::Vec3 eye, float far);
  Box BoxOf(const platform::Renderer& renderer, platform::Vec3 eye);
  Box GroundUnder(platform::Vec3 eye, float far) const;
  void DrawRuns(const std::vector<Box>& boxes, size_t firstInstance);
  void PointInstancesAt(size_t firstInstance);

  Pictures& pictures_;
  GlProgram program_;
  unsigned vertexArray_ = 0;
  unsigned cube_ = 0;
  unsigned instances_ = 0;
  std::vector<Box> solid_;
  std::vector<Box> seeThrough_;
  std::vector<Instance> upload_;
};

}  // namespace window
