/*
 * Draws the scene seen by the engine's main camera as instanced copies of one unit cube, each with
 * its own matrix, colour and texture offset. Draw clears the viewport, has Collect turn the
 * visible renderers into boxes split into solid and see-through lists, uploads both lists as one
 * instance buffer and draws them in runs that share a texture. The lists and the upload vector are
 * members refilled on each drawn frame, and their order must stay the same from Collect until the
 * last draw, since a run is found in the buffer by its index.
 */
#include "window/world_renderer.h"

#include "window/gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/engine/engine.h"
#include "platform/render/rendering.h"
#include "window/pictures.h"

namespace window {
namespace {

using platform::Vec3;

// Locations 0 to 2 advance per cube vertex and 3 to 8 per instance. These numbers must match the
// ones in the constructor and PointInstancesAt.
const char* kVertexShader = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColour;
layout(location = 8) in vec4 aUvOffset;
uniform mat4 uViewProjection;
flat out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
  // Box faces lie along the model's axes, so the scaled axis keeps the
  // normal's direction.
  vNormal = normalize(mat3(model) * aNormal);
  vUv = aUv + aUvOffset.xy;
  vColour = aColour;
}
)";

// The sun direction is the way the light travels, so it is negated before being compared with the
// normal. With an ambient of 0.4, a face whose dot product is 0.5 gets 0.4 + 0.6 * 0.5 = 0.7, and
// one turned away stays at 0.4. Alpha is left unlit.
const char* kFragmentShader = R"(flat in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform vec3 uSunDirection;
uniform float uAmbient;
uniform sampler2D uPicture;
out vec4 fragColour;
void main() {
  float sun = max(dot(vNormal, -uSunDirection), 0.0);
  float light = uAmbient + (1.0 - uAmbient) * sun;
  vec4 colour = vColour * texture(uPicture, vUv);
  fragColour = vec4(colour.rgb * light, colour.a);
}
)";

struct CubeVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

// A unit box centred on the origin: six faces of two triangles each.
std::vector<CubeVertex> UnitCube() {
  struct Face {
    Vec3 normal, u, v;
  };
  // In each row u cross v equals the normal, so all the faces wind the same way seen from outside.
  const Face faces[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  std::vector<CubeVertex> vertices;
  for (const Face& face : faces)
    for (const auto& corner : corners) {
      // For the +x face, corner (0, 0) gives position (0.5, -0.5, 0.5) with uv (0, 1): v is
      // flipped so that it runs down from the face's top edge.
      const Vec3 p = face.normal * 0.5f + face.u * (corner[0] - 0.5f) + face.v * (corner[1] - 0.5f);
      vertices.push_back({{p.x, p.y, p.z}, {face.normal.x, face.normal.y, face.normal.z}, {corner[0], 1 - corner[1]}});
    }
  return vertices;
}

// Builds the model matrix from the box's scaled, rotated axes as columns and its position as the
// fourth. Only the top three rows are written, so a default Mat4 has to supply 0, 0, 0, 1 at the
// bottom.
Mat4 Placement(Vec3 position, platform::Quat rotation, Vec3 size) {
  Mat4 m;
  const Vec3 axes[3] = {rotation * Vec3{size.x, 0, 0}, rotation * Vec3{0, size.y, 0}, rotation * Vec3{0, 0, size.z}};
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) m.at(row, column) = axes[column][row];
  m.at(0, 3) = position.x;
  m.at(1, 3) = position.y;
  m.at(2, 3) = position.z;
  return m;
}

void SetColour(float out[4], platform::Color c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

WorldRenderer::WorldRenderer(Pictures& pictures)
    : pictures_(pictures), program_(kVertexShader, kFragmentShader) {
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  const std::vector<CubeVertex> cube = UnitCube();
  glGenBuffers(1, &cube_);
  glBindBuffer(GL_ARRAY_BUFFER, cube_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.size() * sizeof(CubeVertex)), cube.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(CubeVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CubeVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CubeVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CubeVertex, uv)));
  glGenBuffers(1, &instances_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // A divisor of 1 moves these attributes on once per box instead of once per vertex.
  for (GLuint location = 3; location <= 8; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  // glVertexAttribPointer captures the buffer bound at the time of the call, so instances_ must be
  // bound before this.
  PointInstancesAt(0);
  glBindVertexArray(0);
}

WorldRenderer::~WorldRenderer() {
  glDeleteBuffers(1, &instances_);
  glDeleteBuffers(1, &cube_);
  glDeleteVertexArrays(1, &vertexArray_);
}

// The instance attributes read from `firstInstance` on: one draw per run of
// boxes with the same picture, without base instances (OpenGL 4.2).
void WorldRenderer::PointInstancesAt(size_t firstInstance) {
  const GLsizei stride = sizeof(Instance);
  const size_t base = firstInstance * sizeof(Instance);
  // A mat4 attribute takes four locations, one per column of four floats, so Mat4 must store its
  // columns one after another.
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + column * 4 * sizeof(float)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, colour)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, uvOffset)));
}

Mat4 WorldRenderer::ViewProjection(const platform::Camera& camera) {
  const platform::Transform& t = camera.transform();
  const Vec3 eye = t.position();
  const Vec3 axes[3] = {t.right(), t.up(), t.forward()};
  // World to the camera's own axes: x right, y up, z along the view.
  Mat4 view;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) view.at(row, column) = axes[row][column];
    // Moves the eye to the origin of the camera's axes.
    view.at(row, 3) = -Dot(axes[row], eye);
  }
  // Near is kept above zero and far at least twice near, so the divisions below never meet a zero:
  // a camera with both at 0 gets 0.01 and 0.02.
  const float nearClip = std::max(camera.nearClip, 0.01f);
  const float farClip = std::max(camera.farClip, nearClip * 2);
  const float f = 1 / std::tan(camera.fieldOfView * 0.5f * platform::mathf::kDeg2Rad);
  // The view looks along +z, so depth grows with z and w is z itself.
  Mat4 projection;
  projection.at(0, 0) = f / camera.aspect();
  projection.at(1, 1) = f;
  // Maps near to -1 and far to 1 after the division by w. With near 1 and far 3 the two terms are
  // 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1.
  projection.at(2, 2) = (farClip + nearClip) / (farClip - nearClip);
  projection.at(2, 3) = -2 * farClip * nearClip / (farClip - nearClip);
  projection.at(3, 2) = 1;
  projection.at(3, 3) = 0;
  return projection * view;
}

WorldRenderer::Box WorldRenderer::BoxOf(const platform::Renderer& renderer, Vec3 eye) {
  const platform::Transform& t = renderer.transform();
  Box box{};
  box.instance.model = Placement(t.position(), t.rotation(), Scale(renderer.size, t.lossyScale()));
  const platform::Material* material = renderer.drawnMaterial();
  platform::Color colour = material ? material->color() : platform::Color::White();
  // Texture 0 means none found yet; a sprite's picture may replace it below, and whatever is still
  // 0 ends up plain white, so the box shows its colour alone.
  box.texture = material ? pictures_.Texture(material->mainTexture()) : 0;
  if (const auto* sprite = dynamic_cast<const platform::SpriteRenderer*>(&renderer)) {
    colour = {colour.r * sprite->color.r, colour.g * sprite->color.g, colour.b * sprite->color.b,
              colour.a * sprite->color.a};
    if (sprite->sprite)
      if (const unsigned picture = pictures_.Sprite(sprite->sprite->name)) box.texture = picture;
  }
  SetColour(box.instance.colour, colour);
  const platform::Vec2 offset = material ? material->mainTextureOffset() : platform::Vec2{};
  box.instance.uvOffset[0] = offset.x;
  box.instance.uvOffset[1] = offset.y;
  if (!box.texture) box.texture = pictures_.White();
  // The squared distance sorts the same as the true one and saves a square root.
  box.distance = (t.position() - eye).SqrLength();
  return box;
}

// The slab follows the eye in x and z, so its edge stays `far` away: with far 100 it is 200 wide
// and reaches 100 to each side.
WorldRenderer::Box WorldRenderer::GroundUnder(Vec3 eye, float far) const {
  Box ground{};
  ground.instance.model = Placement({eye.x, -kGroundDepth, eye.z}, platform::Quat::Identity(), {2 * far, 0.01f, 2 * far});
  SetColour(ground.instance.colour, kGround);
  ground.texture = pictures_.White();
  return ground;
}

void WorldRenderer::Collect(platform::Engine& engine, Vec3 eye, float far) {
  solid_.clear();
  seeThrough_.clear();
  solid_.push_back(GroundUnder(eye, far));
  for (const platform::Renderer* renderer : engine.rendering().VisibleRenderers()) {
    Box box = BoxOf(*renderer, eye);
    // Fully transparent boxes are dropped; alpha below 1 goes to the blended list, the rest to the
    // solid one.
    if (box.instance.colour[3] <= 0) continue;
    (box.instance.colour[3] < 1 ? seeThrough_ : solid_).push_back(box);
  }
  // Solid boxes can go in any order thanks to the depth test, so they are grouped by texture for
  // fewer draws. See-through ones must go furthest first for blending, whatever their textures.
  std::stable_sort(solid_.begin(), solid_.end(), [](const Box& a, const Box& b) { return a.texture < b.texture; });
  std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                   [](const Box& a, const Box& b) { return a.distance > b.distance; });
}

// Only neighbours with equal textures share a draw: textures 5, 5, 7, 5 make three draws of 2, 1
// and 1 boxes. `firstInstance` is where this list begins in the uploaded buffer, and instances_
// must be bound for the re-pointing. The 36 is six faces of six vertices.
void WorldRenderer::DrawRuns(const std::vector<Box>& boxes, size_t firstInstance) {
  for (size_t start = 0; start < boxes.size();) {
    size_t end = start + 1;
    while (end < boxes.size() && boxes[end].texture == boxes[start].texture) ++end;
    glBindTexture(GL_TEXTURE_2D, boxes[start].texture);
    PointInstancesAt(firstInstance + start);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 36, static_cast<GLsizei>(end - start));
    start = end;
  }
}

void WorldRenderer::Draw(platform::Engine& engine, const PixelRect& viewport) {
  const platform::Camera* camera = engine.rendering().mainCamera();
  if (!camera) return;
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  // glClear ignores the viewport, so the scissor keeps the clear from spilling over the rest of
  // the target.
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  glClearColor(kSky.r, kSky.g, kSky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  const Vec3 eye = camera->transform().position();
  Collect(engine, eye, camera->farClip);
  // Solid first, then see-through: DrawRuns is given solid_.size() as the second list's start.
  upload_.clear();
  for (const Box& box : solid_) upload_.push_back(box.instance);
  for (const Box& box : seeThrough_) upload_.push_back(box.instance);

  glUseProgram(program_.id());
  const Mat4 viewProjection = ViewProjection(*camera);
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
  const Vec3 sun = kSunDirection.Normalized();
  glUniform3f(program_.Uniform("uSunDirection"), sun.x, sun.y, sun.z);
  glUniform1f(program_.Uniform("uAmbient"), kAmbient);
  glUniform1i(program_.Uniform("uPicture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data(),
               GL_STREAM_DRAW);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  DrawRuns(solid_, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through boxes still test against the solid depth but don't write their own. Writing must
  // be back on afterwards, because glClear leaves the depth buffer untouched while the mask is
  // off.
  glDepthMask(GL_FALSE);
  DrawRuns(seeThrough_, solid_.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace window
