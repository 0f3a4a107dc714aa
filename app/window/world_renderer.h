#pragma once
// The world through the main camera: every renderer that the engine's own
// visibility pass found visible, drawn as its mesh (meshes.h: a built-in
// shape or a model; a box without one) fitted to its box (`size` at
// `center`, turned and scaled with its object).
// - Colour: a mesh's "base" parts take the renderer's material: its
//   "_Color", its "_MainTex" (textures/NAME.png) moved by its texture offset
//   and repeated by its texture scale, on the mesh's own coordinates or, in
//   uv space "metres", on metres of the drawn box; and its emission. A
//   sprite renderer's colour is its own times that, its picture its sprite,
//   and it is drawn unlit (a glow). The model's other parts keep their own
//   colour and emission.
// - Light: a sun from high and to the side, with shadows (a shadow map
//   round the camera's view) at quality high; the sky's and the ground's
//   light on the faces the sun does not reach; up to kMostLights of the
//   engine's lights (headlights, lamps) nearest the camera; emission on top.
// - The sky is a gradient from the horizon up, and the world fades into the
//   horizon's colour with distance (fog, at quality high). A ground plane
//   lies just below the scene out to the far plane.
// - See-through meshes (alpha below 1: glass, glows) are drawn after the
//   solid ones, furthest first, without hiding what is behind them, and
//   cast no shadow.
// - The view is the camera's: its place and turn, vertical field of view,
//   near and far clip and 16:9 aspect. With no main camera nothing of the
//   world is drawn (the scenes that are all interface).
// Shaders and calls keep to what WebGL2 offers (gl_program.h).

#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "window/gl_program.h"
#include "window/letterbox.h"

namespace platform {
class Engine;
class Camera;
class Renderer;
class Light;
}  // namespace platform

namespace window {

class Pictures;
class Meshes;
struct MeshPart;

enum class Quality { Low, High };

class WorldRenderer {
 public:
  static constexpr platform::Color kHorizon{0.78f, 0.85f, 0.93f, 1};
  static constexpr platform::Color kZenith{0.33f, 0.55f, 0.86f, 1};
  static constexpr platform::Color kGround{0.33f, 0.45f, 0.3f, 1};
  // Where the light travels, down and across the scene.
  static constexpr platform::Vec3 kSunDirection{0.35f, -0.85f, 0.4f};
  static constexpr platform::Color kSunLight{0.72f, 0.69f, 0.62f, 1};
  static constexpr platform::Color kSkyLight{0.42f, 0.45f, 0.52f, 1};
  static constexpr platform::Color kGroundLight{0.28f, 0.28f, 0.26f, 1};
  // How far below the scene's origin the wide ground plane lies.
  static constexpr float kGroundDepth = 0.3f;
  static constexpr int kMostLights = 2;
  // Fog: the share of the horizon's colour at a distance d is 1 - exp(-(d * kFogDensity)^2).
  static constexpr float kFogDensity = 0.0042f;
  // The shadow map covers this far round the point the camera looks at.
  static constexpr float kShadowReach = 60;
  static constexpr int kShadowMapSize = 1024;

  WorldRenderer(Pictures& pictures, Meshes& meshes, Quality quality = Quality::High);
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  // Clears `viewport` to the sky and draws the world; does nothing without
  // a main camera.
  void Draw(platform::Engine& engine, const PixelRect& viewport);

  // The camera's view and projection, world to clip space.
  static Mat4 ViewProjection(const platform::Camera& camera);

 private:
  struct Instance {
    Mat4 model;
    float colour[4];
    float uv[4];        // offset x, y; scale x, y
    float size[4];      // the drawn box's size; w 1 for texture coordinates in metres
    float emission[4];  // w 1 for unlit
  };
  struct Item {
    Instance instance;
    const MeshPart* part;
    unsigned texture;
    float distance;  // squared, from the eye
  };

  void Collect(platform::Engine& engine, platform::Vec3 eye, float far);
  void Add(const platform::Renderer& renderer, platform::Vec3 eye);
  Item GroundUnder(platform::Vec3 eye, float far) const;
  void NearestRunsFirst(std::vector<Item>& items);
  void Upload();
  void DrawItems(const std::vector<Item>& items, size_t firstInstance, bool bindTextures);
  void PointInstancesAt(size_t firstInstance);
  Mat4 ShadowView(const platform::Camera& camera) const;
  void DrawShadows(const Mat4& lightViewProjection);
  void DrawSky(const platform::Camera& camera);
  int NearLights(platform::Engine& engine, platform::Vec3 eye);
  void SetLights(const GlProgram& program);
  void SetView(const GlProgram& program, const Mat4& viewProjection, const Mat4& shadowMatrix, platform::Vec3 eye);

  Pictures& pictures_;
  Meshes& meshes_;
  Quality quality_;
  std::string plainSource_, litSource_;  // the main fragment shader without and with lights
  GlProgram program_;
  GlProgram litProgram_;
  GlProgram shadowProgram_;
  GlProgram skyProgram_;
  unsigned vertexArray_ = 0;
  unsigned skyArray_ = 0;
  unsigned instances_ = 0;
  unsigned shadowTexture_ = 0;
  unsigned shadowFramebuffer_ = 0;
  std::vector<Item> solid_;       // casting shadows
  std::vector<Item> flat_;        // too flat to cast one
  std::vector<Item> seeThrough_;
  std::vector<Item> reordered_;
  std::vector<std::pair<float, const platform::Light*>> nearLights_;
  std::vector<Instance> upload_;
};

}  // namespace window
