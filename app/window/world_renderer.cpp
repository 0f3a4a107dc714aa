#include "window/world_renderer.h"

#include "window/gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string>

#include "platform/engine/engine.h"
#include "platform/render/rendering.h"
#include "window/meshes.h"
#include "window/pictures.h"

namespace window {
namespace {

using platform::Vec3;

const char* kVertexShader = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColour;
layout(location = 8) in vec4 aUvTransform;
layout(location = 9) in vec4 aSize;
layout(location = 10) in vec4 aEmission;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uSunDirection;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
// What is the same over a face needs no interpolation, the software
// rasteriser's dearest work: a face is lit as its first corner is (smooth
// shapes show their facets, as the city's low-poly look wants).
flat out vec3 vNormal;
flat out vec4 vColour;
flat out vec4 vEmission;
flat out vec4 vAmbient;  // the sky's and the ground's light; w the sun's share on the face
out vec2 vUv;
out vec3 vWorld;
out vec3 vShadow;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
  // The model is a turn times the box's size: normals go by the turn over the size.
  vec3 size = max(abs(aSize.xyz), vec3(1e-4));
  vNormal = normalize(mat3(model) * (aNormal / (size * size)));
  vec2 uv = aUv;
  if (aSize.w > 0.5) {
    // Metres of the drawn box, each face along its own two axes, from the box's middle.
    vec3 p = aPosition * aSize.xyz;
    vec3 n = abs(aNormal);
    if (n.y >= n.x && n.y >= n.z) uv = vec2(p.x, p.z);
    else if (n.x >= n.z) uv = vec2(-sign(aNormal.x) * p.z, -p.y);
    else uv = vec2(sign(aNormal.z) * p.x, -p.y);
    uv = uv * aUvTransform.zw + vec2(0.5);
  } else {
    uv = uv * aUvTransform.zw;
  }
  vUv = uv + aUvTransform.xy;
  vColour = aColour;
  vEmission = aEmission;
  vWorld = world.xyz;
  vShadow = (uShadowMatrix * world).xyz;
  vAmbient = vec4(mix(uGroundLight, uSkyLight, vNormal.y * 0.5 + 0.5), max(dot(vNormal, -uSunDirection), 0.0));
}
)";

const char* kFragmentShader = R"(flat in vec3 vNormal;
flat in vec4 vColour;
flat in vec4 vEmission;
flat in vec4 vAmbient;
in vec2 vUv;
in vec3 vWorld;
in vec3 vShadow;
// Built with SHADOWS and FOG at quality high, and with LIGHTS (their
// number) when lights shine: a loop over a count known only at run time
// costs the software rasteriser dearly, even with nothing to count.
uniform sampler2D uPicture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uSunLight;
uniform vec3 uEye;
uniform vec3 uFogColour;
uniform float uFogDensity;
#ifdef LIGHTS
uniform vec4 uLightPosition[LIGHTS];   // w: range
uniform vec4 uLightDirection[LIGHTS];  // w: the cosine of half the cone, -2 for a point light
uniform vec3 uLightColour[LIGHTS];
#endif
out vec4 fragColour;
void main() {
  vec4 base = vColour * texture(uPicture, vUv);
  vec3 colour = base.rgb;
  if (vEmission.w < 0.5) {
    float sun = vAmbient.w;
#ifdef SHADOWS
    // The shadow map is an orthographic view: no division by w.
    if (sun > 0.0) sun *= texture(uShadowMap, vec3(vShadow.xy, vShadow.z - 0.0008));
#endif
    vec3 light = vAmbient.rgb + uSunLight * sun;
#ifdef LIGHTS
    for (int i = 0; i < LIGHTS; ++i) {
      vec3 to = uLightPosition[i].xyz - vWorld;
      float d = length(to);
      if (d < uLightPosition[i].w) {
        vec3 l = to / max(d, 1e-4);
        float fall = 1.0 - d / uLightPosition[i].w;
        float cone = 1.0;
        if (uLightDirection[i].w > -1.5)
          cone = smoothstep(uLightDirection[i].w, uLightDirection[i].w + 0.1, dot(-l, uLightDirection[i].xyz));
        light += uLightColour[i] * (fall * fall * cone * max(dot(vNormal, l), 0.0));
      }
    }
#endif
    colour = base.rgb * light + vEmission.rgb;
  }
#ifdef FOG
  vec3 away = vWorld - uEye;
  colour = mix(colour, uFogColour, 1.0 - exp(-dot(away, away) * uFogDensity * uFogDensity));
#endif
  fragColour = vec4(colour, base.a);
}
)";


const char* kShadowVertexShader = R"(layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0); }
)";

const char* kShadowFragmentShader = R"(void main() {}
)";

// One triangle over the whole view; its corners from the vertex number.
const char* kSkyVertexShader = R"(out vec2 vScreen;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vScreen = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragmentShader = R"(in vec2 vScreen;
uniform vec3 uForward;
uniform vec3 uRight;  // scaled by the view's half width at distance 1
uniform vec3 uUp;     // and half height
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDirection;
out vec4 fragColour;
void main() {
  vec3 dir = normalize(uForward + vScreen.x * uRight + vScreen.y * uUp);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 colour = mix(uHorizon, uZenith, pow(up, 0.55));
  colour += vec3(1.0, 0.9, 0.7) * (0.5 * pow(max(dot(dir, -uSunDirection), 0.0), 180.0));
  fragColour = vec4(colour, 1.0);
}
)";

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

void Set4(float out[4], platform::Color c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

void Uniform3(const GlProgram& program, const char* name, Vec3 v) { glUniform3f(program.Uniform(name), v.x, v.y, v.z); }
void Uniform3(const GlProgram& program, const char* name, platform::Color c) {
  glUniform3f(program.Uniform(name), c.r, c.g, c.b);
}

std::string FragmentSource(Quality quality, bool lights) {
  std::string defines;
  if (quality == Quality::High) defines += "#define SHADOWS\n#define FOG\n";
  if (lights) defines += "#define LIGHTS " + std::to_string(WorldRenderer::kMostLights) + "\n";
  return defines + kFragmentShader;
}

// A shape flatter than this casts no shadow (roads, the ground, pavements):
// it would only cover the shadow map.
constexpr float kFlat = 0.3f;
// A thing whose size over its distance is below this (about two pixels of a
// 720-pixel-high view at 60 degrees) is left out.
constexpr float kSmallest = 0.003f;

}  // namespace

WorldRenderer::WorldRenderer(Pictures& pictures, Meshes& meshes, Quality quality)
    : pictures_(pictures),
      meshes_(meshes),
      quality_(quality),
      plainSource_(FragmentSource(quality, false)),
      litSource_(FragmentSource(quality, true)),
      program_(kVertexShader, plainSource_.c_str()),
      litProgram_(kVertexShader, litSource_.c_str()),
      shadowProgram_(kShadowVertexShader, kShadowFragmentShader),
      skyProgram_(kSkyVertexShader, kSkyFragmentShader) {
  glGenVertexArrays(1, &vertexArray_);
  glGenVertexArrays(1, &skyArray_);
  glBindVertexArray(vertexArray_);
  meshes_.Bind();
  glGenBuffers(1, &instances_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  for (GLuint location = 3; location <= 10; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  PointInstancesAt(0);
  glBindVertexArray(0);

  // Without shadows the map is one texel: the shader's shadow sampler
  // always has a depth texture to name (WebGL2 insists).
  {
    const int side = quality_ == Quality::High ? kShadowMapSize : 1;
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

WorldRenderer::~WorldRenderer() {
  if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  glDeleteBuffers(1, &instances_);
  glDeleteVertexArrays(1, &skyArray_);
  glDeleteVertexArrays(1, &vertexArray_);
}

// The instance attributes read from `firstInstance` on: one draw per run of
// the same shape and picture, without base instances (OpenGL 4.2, not WebGL2).
void WorldRenderer::PointInstancesAt(size_t firstInstance) {
  const GLsizei stride = sizeof(Instance);
  const size_t base = firstInstance * sizeof(Instance);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + column * 4 * sizeof(float)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, colour)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, uv)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, size)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, emission)));
}

Mat4 WorldRenderer::ViewProjection(const platform::Camera& camera) {
  const platform::Transform& t = camera.transform();
  const Vec3 eye = t.position();
  const Vec3 axes[3] = {t.right(), t.up(), t.forward()};
  // World to the camera's own axes: x right, y up, z along the view.
  Mat4 view;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) view.at(row, column) = axes[row][column];
    view.at(row, 3) = -Dot(axes[row], eye);
  }
  const float nearClip = std::max(camera.nearClip, 0.01f);
  const float farClip = std::max(camera.farClip, nearClip * 2);
  const float f = 1 / std::tan(camera.fieldOfView * 0.5f * platform::mathf::kDeg2Rad);
  // The view looks along +z, so depth grows with z and w is z itself.
  Mat4 projection;
  projection.at(0, 0) = f / camera.aspect();
  projection.at(1, 1) = f;
  projection.at(2, 2) = (farClip + nearClip) / (farClip - nearClip);
  projection.at(2, 3) = -2 * farClip * nearClip / (farClip - nearClip);
  projection.at(3, 2) = 1;
  projection.at(3, 3) = 0;
  return projection * view;
}

void WorldRenderer::Add(const platform::Renderer& renderer, Vec3 eye) {
  const platform::Transform& t = renderer.transform();
  const Vec3 size = Scale(renderer.size, t.lossyScale());
  const Vec3 centre = t.TransformPoint(renderer.center);
  const platform::Material* material = renderer.drawnMaterial();
  platform::Color colour = material ? material->color() : platform::Color::White();
  unsigned texture = material ? pictures_.Texture(material->mainTexture()) : 0;
  bool unlit = false;
  if (const auto* sprite = dynamic_cast<const platform::SpriteRenderer*>(&renderer)) {
    colour = {colour.r * sprite->color.r, colour.g * sprite->color.g, colour.b * sprite->color.b,
              colour.a * sprite->color.a};
    if (sprite->sprite)
      if (const unsigned picture = pictures_.Sprite(sprite->sprite->name)) texture = picture;
    unlit = true;
  }
  if (colour.a <= 0) return;
  const platform::MeshFilter* filter = renderer.gameObject().GetComponent<platform::MeshFilter>();
  const std::vector<MeshPart>& parts = meshes_.Parts(filter ? filter->mesh : nullptr);

  Instance instance{};
  instance.model = Placement(centre, t.rotation(), size);
  const platform::Vec2 offset = material ? material->mainTextureOffset() : platform::Vec2{};
  const platform::Vec2 scale = material ? material->mainTextureScale() : platform::Vec2{1, 1};
  instance.uv[0] = offset.x;
  instance.uv[1] = offset.y;
  instance.uv[2] = scale.x;
  instance.uv[3] = scale.y;
  instance.size[0] = size.x;
  instance.size[1] = size.y;
  instance.size[2] = size.z;
  instance.size[3] = material && material->uvSpace() == platform::UvSpace::Metres ? 1.0f : 0.0f;
  const float distance = (centre - eye).SqrLength();
  // Smaller than a pixel or two from here: not worth its triangles.
  const float reach = std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)});
  if (reach * reach < distance * kSmallest * kSmallest) return;
  const bool flat = std::fabs(size.y) < kFlat;
  for (const MeshPart& part : parts) {
    Item item{instance, &part, 0, distance};
    if (part.base) {
      Set4(item.instance.colour, colour);
      Set4(item.instance.emission, material ? material->emission() : platform::Color{0, 0, 0, 1});
      item.texture = texture ? texture : pictures_.White();
    } else {
      Set4(item.instance.colour, part.colour);
      Set4(item.instance.emission, part.emission);
      item.texture = pictures_.White();
    }
    item.instance.emission[3] = unlit ? 1.0f : 0.0f;
    if (item.instance.colour[3] < 1) seeThrough_.push_back(item);
    else (flat ? flat_ : solid_).push_back(item);
  }
}

WorldRenderer::Item WorldRenderer::GroundUnder(Vec3 eye, float far) const {
  Item ground{};
  const Vec3 size{2 * far, 0.01f, 2 * far};
  ground.instance.model = Placement({eye.x, -kGroundDepth, eye.z}, platform::Quat::Identity(), size);
  Set4(ground.instance.colour, kGround);
  ground.instance.uv[2] = ground.instance.uv[3] = 1;
  ground.instance.size[0] = size.x;
  ground.instance.size[1] = size.y;
  ground.instance.size[2] = size.z;
  Set4(ground.instance.emission, {0, 0, 0, 0});
  ground.texture = pictures_.White();
  ground.part = &meshes_.Parts(nullptr).front();
  return ground;
}

void WorldRenderer::Collect(platform::Engine& engine, Vec3 eye, float far) {
  solid_.clear();
  flat_.clear();
  seeThrough_.clear();
  flat_.push_back(GroundUnder(eye, far));
  for (const platform::Renderer* renderer : engine.rendering().VisibleRenderers()) Add(*renderer, eye);
  // One draw per shape and picture, each drawing its nearest first, so that
  // what they hide behind them is not shaded.
  auto byShape = [](const Item& a, const Item& b) {
    return a.part != b.part ? a.part < b.part : a.texture != b.texture ? a.texture < b.texture : a.distance < b.distance;
  };
  std::stable_sort(solid_.begin(), solid_.end(), byShape);
  NearestRunsFirst(solid_);
  // Flat things lie on each other (crossings on roads on the ground): the top
  // ones first, so that what they cover is not shaded at all.
  std::stable_sort(flat_.begin(), flat_.end(), [](const Item& a, const Item& b) {
    const float topA = a.instance.model.at(1, 3) + 0.5f * std::fabs(a.instance.size[1]);
    const float topB = b.instance.model.at(1, 3) + 0.5f * std::fabs(b.instance.size[1]);
    return topA != topB ? topA > topB : a.part != b.part ? a.part < b.part : a.texture < b.texture;
  });
  std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                   [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

// Whole runs (one shape and picture) in the order of their nearest member,
// so that near buildings hide the far ones before those are shaded.
void WorldRenderer::NearestRunsFirst(std::vector<Item>& items) {
  struct Run {
    size_t start, end;
    float nearest;
  };
  std::vector<Run> runs;
  for (size_t start = 0; start < items.size();) {
    size_t end = start + 1;
    while (end < items.size() && items[end].part == items[start].part && items[end].texture == items[start].texture)
      ++end;
    runs.push_back({start, end, items[start].distance});
    start = end;
  }
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
  reordered_.clear();
  for (const Run& run : runs) reordered_.insert(reordered_.end(), items.begin() + run.start, items.begin() + run.end);
  items.swap(reordered_);
}

void WorldRenderer::Upload() {
  upload_.clear();
  for (const std::vector<Item>* list : {&solid_, &flat_, &seeThrough_})
    for (const Item& item : *list) upload_.push_back(item.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data(),
               GL_STREAM_DRAW);
}

void WorldRenderer::DrawItems(const std::vector<Item>& items, size_t firstInstance, bool bindTextures) {
  for (size_t start = 0; start < items.size();) {
    size_t end = start + 1;
    while (end < items.size() && items[end].part == items[start].part &&
           (!bindTextures || items[end].texture == items[start].texture))
      ++end;
    if (bindTextures) glBindTexture(GL_TEXTURE_2D, items[start].texture);
    PointInstancesAt(firstInstance + start);
    const MeshPart& part = *items[start].part;
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(part.count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(part.firstIndex * sizeof(uint32_t)),
                            static_cast<GLsizei>(end - start));
    start = end;
  }
}

// An orthographic view along the sun over the ground the camera looks at,
// its middle held to whole texels so that shadows do not shimmer as the
// camera moves.
Mat4 WorldRenderer::ShadowView(const platform::Camera& camera) const {
  const platform::Transform& t = camera.transform();
  Vec3 ahead = ProjectOnPlane(t.forward(), Vec3::Up());
  ahead = ahead == Vec3::Zero() ? Vec3::Forward() : ahead.Normalized();
  Vec3 focus = t.position() + ahead * (kShadowReach * 0.45f);
  focus.y = 0;
  const Vec3 z = kSunDirection.Normalized();
  const Vec3 x = Cross(Vec3::Up(), z).Normalized();
  const Vec3 y = Cross(z, x);
  const float half = kShadowReach * 0.6f;
  const float texel = 2 * half / kShadowMapSize;
  const float depth = 200;
  Mat4 m;
  const Vec3 axes[3] = {x, y, z};
  for (int row = 0; row < 3; ++row) {
    float along = Dot(axes[row], focus);
    if (row < 2) along = std::round(along / texel) * texel;
    const float scale = row < 2 ? 1 / half : 1 / depth;
    for (int column = 0; column < 3; ++column) m.at(row, column) = axes[row][column] * scale;
    m.at(row, 3) = -along * scale;
  }
  return m;
}

void WorldRenderer::DrawShadows(const Mat4& lightViewProjection) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  // The map's outer texels stay clear, so the ground outside it, which reads
  // them, lies in the sun.
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, kShadowMapSize - 2, kShadowMapSize - 2);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(shadowProgram_.id());
  glUniformMatrix4fv(shadowProgram_.Uniform("uLightViewProjection"), 1, GL_FALSE, lightViewProjection.m);
  DrawItems(solid_, 0, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void WorldRenderer::DrawSky(const platform::Camera& camera) {
  const platform::Transform& t = camera.transform();
  const float tanHeight = std::tan(camera.fieldOfView * 0.5f * platform::mathf::kDeg2Rad);
  glUseProgram(skyProgram_.id());
  Uniform3(skyProgram_, "uForward", t.forward());
  Uniform3(skyProgram_, "uRight", t.right() * (tanHeight * camera.aspect()));
  Uniform3(skyProgram_, "uUp", t.up() * tanHeight);
  Uniform3(skyProgram_, "uHorizon", kHorizon);
  Uniform3(skyProgram_, "uZenith", kZenith);
  Uniform3(skyProgram_, "uSunDirection", kSunDirection.Normalized());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// This frame's camera, sun, sky and fog into `program`, which is left in use.
void WorldRenderer::SetView(const GlProgram& program, const Mat4& viewProjection, const Mat4& shadowMatrix, Vec3 eye) {
  glUseProgram(program.id());
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
  glUniformMatrix4fv(program.Uniform("uShadowMatrix"), 1, GL_FALSE, shadowMatrix.m);
  Uniform3(program, "uSunDirection", kSunDirection.Normalized());
  Uniform3(program, "uSunLight", kSunLight);
  Uniform3(program, "uSkyLight", kSkyLight);
  Uniform3(program, "uGroundLight", kGroundLight);
  Uniform3(program, "uEye", eye);
  Uniform3(program, "uFogColour", kHorizon);
  glUniform1f(program.Uniform("uFogDensity"), quality_ == Quality::High ? kFogDensity : 0.0f);
  glUniform1i(program.Uniform("uPicture"), 0);
  glUniform1i(program.Uniform("uShadowMap"), 1);
}

// The engine's lights that shine, nearest the camera first, at most
// kMostLights; none makes the plain program draw.
int WorldRenderer::NearLights(platform::Engine& engine, Vec3 eye) {
  nearLights_.clear();
  for (const platform::Light* light : engine.rendering().lights())
    if (light->gameObject().activeInHierarchy() && light->enabled() && light->intensity > 0)
      nearLights_.emplace_back((light->transform().position() - eye).SqrLength(), light);
  std::stable_sort(nearLights_.begin(), nearLights_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (nearLights_.size() > kMostLights) nearLights_.resize(kMostLights);
  return static_cast<int>(nearLights_.size());
}

// The near lights into the lit program; the unused ones shine with nothing.
void WorldRenderer::SetLights(const GlProgram& program) {
  float position[4 * kMostLights] = {}, direction[4 * kMostLights] = {}, colour[3 * kMostLights] = {};
  for (size_t i = 0; i < nearLights_.size(); ++i) {
    const platform::Light& light = *nearLights_[i].second;
    const Vec3 at = light.transform().position(), along = light.transform().forward();
    position[4 * i] = at.x, position[4 * i + 1] = at.y, position[4 * i + 2] = at.z;
    position[4 * i + 3] = std::max(light.range, 0.01f);
    direction[4 * i] = along.x, direction[4 * i + 1] = along.y, direction[4 * i + 2] = along.z;
    direction[4 * i + 3] = light.kind == platform::LightKind::Spot
                               ? std::cos(light.spotAngle * 0.5f * platform::mathf::kDeg2Rad) : -2.0f;
    colour[3 * i] = light.color.r * light.intensity;
    colour[3 * i + 1] = light.color.g * light.intensity;
    colour[3 * i + 2] = light.color.b * light.intensity;
  }
  for (size_t i = nearLights_.size(); i < kMostLights; ++i) position[4 * i + 3] = 0.01f;
  glUniform4fv(program.Uniform("uLightPosition"), kMostLights, position);
  glUniform4fv(program.Uniform("uLightDirection"), kMostLights, direction);
  glUniform3fv(program.Uniform("uLightColour"), kMostLights, colour);
}

void WorldRenderer::Draw(platform::Engine& engine, const PixelRect& viewport) {
  const platform::Camera* camera = engine.rendering().mainCamera();
  if (!camera) return;
  const Vec3 eye = camera->transform().position();
  Collect(engine, eye, camera->farClip);
  glBindVertexArray(vertexArray_);
  meshes_.Bind();
  Upload();
  const bool shadows = quality_ == Quality::High;
  Mat4 lightViewProjection;
  if (shadows) {
    lightViewProjection = ShadowView(*camera);
    DrawShadows(lightViewProjection);
  }

  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  const GlProgram& program = NearLights(engine, eye) > 0 ? litProgram_ : program_;
  const Mat4 viewProjection = ViewProjection(*camera);
  Mat4 toTexture;  // clip space -1..1 to the shadow map's 0..1
  for (int i = 0; i < 3; ++i) {
    toTexture.at(i, i) = 0.5f;
    toTexture.at(i, 3) = 0.5f;
  }
  const Mat4 shadowMatrix = toTexture * lightViewProjection;
  // The see-through things are drawn by the plain program: it sees this
  // frame's camera too, not the one of the last frame it drew the rest.
  if (&program != &program_) SetView(program_, viewProjection, shadowMatrix, eye);
  SetView(program, viewProjection, shadowMatrix, eye);
  if (&program == &litProgram_) SetLights(program);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  DrawItems(solid_, 0, true);
  DrawItems(flat_, solid_.size(), true);
  // The sky where nothing stands, after the rest, so the covered part costs nothing.
  DrawSky(*camera);
  glUseProgram(program_.id());
  glBindVertexArray(vertexArray_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawItems(seeThrough_, solid_.size() + flat_.size(), true);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
}

}  // namespace window
