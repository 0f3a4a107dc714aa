/*
 * Builds simple shapes in code or reads models from files, and keeps all their geometry in one
 * vertex list and one index list. Parts looks a mesh up by name and loads it on first use; Add
 * then fits it into a unit cube and returns the index ranges to draw. Bind sends the lists to the
 * GPU if they have grown since the last time, so a shape first asked for after Bind is not there
 * until the next one. The lists are only appended to, which keeps ranges handed out earlier valid.
 */
#include "window/meshes.h"

#include "window/gl.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/data/assets.h"

namespace window {
namespace {

using platform::Vec3;
using runner::ModelPart;
using runner::ModelVertex;

constexpr float kPi = 3.14159265358979f;

ModelVertex Vertex(Vec3 p, Vec3 n, float u, float v) { return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}}; }

// Takes the corners in order round the quad, starting at the picture's lower left, and splits it
// along a to c. Each call adds its own four vertices, so neighbouring faces keep separate normals
// and a sharp edge.
void Quad(ModelPart& part, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  const uint32_t first = static_cast<uint32_t>(part.vertices.size());
  part.vertices.push_back(Vertex(a, n, 0, 1));
  part.vertices.push_back(Vertex(b, n, 1, 1));
  part.vertices.push_back(Vertex(c, n, 1, 0));
  part.vertices.push_back(Vertex(d, n, 0, 0));
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) part.indices.push_back(first + i);
}

void Triangle(ModelPart& part, Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
  const uint32_t first = static_cast<uint32_t>(part.vertices.size());
  part.vertices.push_back(Vertex(a, n, 0, 1));
  part.vertices.push_back(Vertex(b, n, 1, 1));
  part.vertices.push_back(Vertex(c, n, 0.5f, 0));
  for (uint32_t i : {0u, 1u, 2u}) part.indices.push_back(first + i);
}

// Each face: its normal and the two axes its texture runs along.
struct Face {
  Vec3 normal, u, v;
};
// In each row u cross v equals the normal, so the box's corners run counter-clockwise seen from
// outside. A changed row must keep this.
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

ModelPart Box() {
  ModelPart part;
  for (const Face& f : kFaces) {
    const Vec3 c = f.normal * 0.5f;
    Quad(part, c - f.u * 0.5f - f.v * 0.5f, c + f.u * 0.5f - f.v * 0.5f, c + f.u * 0.5f + f.v * 0.5f,
         c - f.u * 0.5f + f.v * 0.5f, f.normal);
  }
  return part;
}

ModelPart Cylinder() {
  constexpr int kSegments = 24;
  ModelPart part;
  // The loop includes kSegments: the last column lies on the first but has u 1 instead of 0, so
  // the texture closes without running backwards over the last segment.
  for (int k = 0; k <= kSegments; ++k) {
    const float a = 2 * kPi * static_cast<float>(k) / kSegments;
    const Vec3 n{std::cos(a), 0, std::sin(a)};
    const float u = static_cast<float>(k) / kSegments;
    part.vertices.push_back(Vertex({n.x * 0.5f, -0.5f, n.z * 0.5f}, n, u, 1));
    part.vertices.push_back(Vertex({n.x * 0.5f, 0.5f, n.z * 0.5f}, n, u, 0));
  }
  // Column k has its bottom vertex at 2k and its top one at 2k + 1, so the first segment uses 0,
  // 2, 3 and 0, 3, 1.
  for (uint32_t k = 0; k < kSegments; ++k)
    for (uint32_t i : {0u, 2u, 3u, 0u, 3u, 1u}) part.indices.push_back(2 * k + i);
  for (const float y : {-0.5f, 0.5f}) {
    const Vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
    const uint32_t centre = static_cast<uint32_t>(part.vertices.size());
    // The caps have rim vertices of their own because their normals point along y, not outwards
    // like the side's.
    part.vertices.push_back(Vertex({0, y, 0}, n, 0.5f, 0.5f));
    for (int k = 0; k <= kSegments; ++k) {
      const float a = 2 * kPi * static_cast<float>(k) / kSegments;
      part.vertices.push_back(
          Vertex({std::cos(a) * 0.5f, y, std::sin(a) * 0.5f}, n, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
    }
    for (uint32_t k = 0; k < kSegments; ++k) {
      part.indices.push_back(centre);
      part.indices.push_back(centre + 1 + k);
      // The highest index is centre + 25, reached at k = 23, which is the last of the 25 rim
      // vertices.
      part.indices.push_back(centre + 2 + k);
    }
  }
  return part;
}

ModelPart Sphere() {
  constexpr int kRings = 12, kSegments = 20;
  ModelPart part;
  for (int i = 0; i <= kRings; ++i) {
    const float v = kPi * static_cast<float>(i) / kRings;
    for (int k = 0; k <= kSegments; ++k) {
      const float u = 2 * kPi * static_cast<float>(k) / kSegments;
      // On a sphere round the origin the normal is the direction to the point, so half of it is
      // the position for radius 0.5. At i = 0 this is the top, (0, 0.5, 0).
      const Vec3 n{std::sin(v) * std::cos(u), std::cos(v), std::sin(v) * std::sin(u)};
      part.vertices.push_back(Vertex(n * 0.5f, n, static_cast<float>(k) / kSegments, static_cast<float>(i) / kRings));
    }
  }
  const uint32_t row = kSegments + 1;
  for (uint32_t i = 0; i < kRings; ++i)
    for (uint32_t k = 0; k < kSegments; ++k) {
      const uint32_t a = i * row + k;
      // In the rows at the two poles one triangle of each pair collapses to nearly no area, since
      // the whole ring there is a single point.
      for (uint32_t index : {a, a + 1, a + row + 1, a, a + row + 1, a + row}) part.indices.push_back(index);
    }
  return part;
}

ModelPart Plane() {
  ModelPart part;
  Quad(part, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
  return part;
}

// A ramp rising from the front (+z) edge of its floor to the top of its back (-z) face.
ModelPart Wedge() {
  ModelPart part;
  // The ramp runs along (0, 1, -1), to which (0, 1, 1) is perpendicular.
  const Vec3 slope = Vec3{0, 1, 1}.Normalized();
  Quad(part, {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}, {0, -1, 0});
  Quad(part, {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0, 0, -1});
  Quad(part, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, slope);
  Triangle(part, {0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {1, 0, 0});
  Triangle(part, {-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {-1, 0, 0});
  return part;
}

// A box whose edges and corners are rounded by a fifth of its side: each
// face a grid that bends round the edges, its points pushed out from an
// inner box.
ModelPart RoundedBox() {
  constexpr float kRadius = 0.2f;
  constexpr float kInner = 0.5f - kRadius;
  // The steps are -0.5, -0.44, -0.36, -0.3 and their mirror images: close together in the rounded
  // band, with one wide cell across the flat middle. kSteps below must equal their number.
  const float steps[] = {-0.5f, -0.5f + kRadius * 0.3f, -0.5f + kRadius * 0.7f, -kInner, kInner,
                         0.5f - kRadius * 0.7f, 0.5f - kRadius * 0.3f, 0.5f};
  constexpr int kSteps = 8;
  ModelPart part;
  for (const Face& f : kFaces) {
    const uint32_t first = static_cast<uint32_t>(part.vertices.size());
    for (int i = 0; i < kSteps; ++i)
      for (int j = 0; j < kSteps; ++j) {
        const Vec3 onCube = f.normal * 0.5f + f.u * steps[j] + f.v * steps[i];
        // The cube point (0.5, 0.5, 0.3) clamps to (0.3, 0.3, 0.3), giving a normal of about
        // (0.707, 0.707, 0) and a final point near (0.441, 0.441, 0.3). Two faces that meet start
        // from the same cube points on their common edge, so they end at the same place and leave
        // no gap.
        const Vec3 inner{std::clamp(onCube.x, -kInner, kInner), std::clamp(onCube.y, -kInner, kInner),
                         std::clamp(onCube.z, -kInner, kInner)};
        Vec3 n = (onCube - inner).Normalized();
        // The face's own coordinate is 0.5 and clamps to 0.3, so the difference should not be
        // zero; this guards the normal all the same.
        if (n == Vec3::Zero()) n = f.normal;
        part.vertices.push_back(Vertex(inner + n * kRadius, n, steps[j] + 0.5f, 0.5f - steps[i]));
      }
    for (uint32_t i = 0; i + 1 < kSteps; ++i)
      for (uint32_t j = 0; j + 1 < kSteps; ++j) {
        const uint32_t a = first + i * kSteps + j;
        for (uint32_t index : {a, a + 1, a + kSteps + 1, a, a + kSteps + 1, a + kSteps}) part.indices.push_back(index);
      }
  }
  return part;
}

}  // namespace

// Built-in shapes are drawn wholly with the renderer's material.
std::vector<ModelPart> BuiltInShape(const std::string& name) {
  ModelPart shape;
  // An unknown name gives an empty list, which Load takes as the sign to look for a model file.
  if (name == "box") shape = Box();
  else if (name == "cylinder") shape = Cylinder();
  else if (name == "sphere") shape = Sphere();
  else if (name == "plane") shape = Plane();
  else if (name == "wedge") shape = Wedge();
  else if (name == "roundedBox") shape = RoundedBox();
  else return {};
  shape.base = true;
  return {shape};
}

Meshes::Meshes(std::filesystem::path contentFolder) : content_(std::move(contentFolder)) {
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  // The box is made first because Load and Parts both fall back on it.
  box_ = Add(BuiltInShape("box"));
}

Meshes::~Meshes() {
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
}

std::vector<MeshPart> Meshes::Add(std::vector<ModelPart> parts) {
  // The bounds span all parts together, so the parts keep their places relative to each other.
  // With no vertices the extents come out as 0.
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (const ModelPart& part : parts)
    for (const ModelVertex& v : part.vertices)
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v.position[k]), hi[k] = std::max(hi[k], v.position[k]);
  float centre[3], extent[3];
  for (int k = 0; k < 3; ++k) {
    centre[k] = (lo[k] + hi[k]) / 2;
    // A flat axis, such as y of the plane, gets extent 0, and the steps below then put it at 0
    // instead of dividing by it.
    extent[k] = hi[k] - lo[k] > 1e-6f ? hi[k] - lo[k] : 0;
  }
  std::vector<MeshPart> made;
  for (ModelPart& part : parts) {
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    for (ModelVertex v : part.vertices) {
      float n[3], length = 0;
      for (int k = 0; k < 3; ++k) {
        // Each axis is stretched by itself, so the model's proportions are not kept: x from 2 to 6
        // has centre 4 and extent 4 and becomes -0.5 to 0.5.
        v.position[k] = extent[k] > 0 ? (v.position[k] - centre[k]) / extent[k] : 0;
        // Stretching by 1/extent turns normals by the extent.
        n[k] = v.normal[k] * (extent[k] > 0 ? extent[k] : 1);
        length += n[k] * n[k];
      }
      // With extents 2 and 1, a normal (0.707, 0.707) has become (1.414, 0.707) and is brought
      // back to unit length as (0.894, 0.447). A zero normal stays zero.
      length = std::sqrt(length);
      for (int k = 0; k < 3; ++k) v.normal[k] = length > 0 ? n[k] / length : 0;
      vertices_.push_back(v);
    }
    MeshPart drawn;
    drawn.firstIndex = indices_.size();
    drawn.count = static_cast<unsigned>(part.indices.size());
    drawn.base = part.base;
    drawn.colour = part.colour;
    drawn.emission = part.emission;
    // Part indices count from the part's own first vertex. The box fills vertices 0 to 23, so
    // index 0 of the next part added becomes 24.
    for (uint32_t index : part.indices) indices_.push_back(first + index);
    made.push_back(drawn);
  }
  dirty_ = true;
  return made;
}

std::vector<MeshPart> Meshes::Load(const std::string& name) {
  std::vector<ModelPart> shape = BuiltInShape(name);
  // Built-in names win: a model file called box.glb would never be read.
  if (!shape.empty()) return Add(std::move(shape));
  const std::filesystem::path file = content_ / "models" / (name + ".glb");
  std::error_code missing;
  runner::ModelRead read;
  // The error_code form does not throw; a path that cannot be examined counts as missing.
  if (!std::filesystem::exists(file, missing)) read.problem = "is missing";
  else read = runner::ReadModelFile(file);
  if (!read.model) {
    std::cerr << "kerbside: the model " << name << ": " << file.string() << " " << read.problem
              << "; it is drawn as a box\n";
    // This copies the box's index ranges, so the fallback adds no geometry.
    return box_;
  }
  return Add(std::move(read.model->parts));
}

const std::vector<MeshPart>& Meshes::Parts(const platform::Mesh* mesh) {
  if (!mesh || mesh->name.empty()) return box_;
  auto it = shapes_.find(mesh->name);
  // The result is kept under the name even when the box stood in, so a bad model is reported once
  // and its file is not tried again.
  if (it == shapes_.end()) it = shapes_.emplace(mesh->name, Load(mesh->name)).first;
  return it->second;
}

// The attribute layout and the index buffer binding are recorded in the vertex array bound at the
// time, so the caller must have one bound.
void Meshes::Bind() {
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  if (dirty_) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(ModelVertex)), vertices_.data(),
                 GL_STATIC_DRAW);
  }
  const GLsizei stride = sizeof(ModelVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ModelVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ModelVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ModelVertex, uv)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  if (dirty_)
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
  // Cleared only here, because both uploads above depend on it.
  dirty_ = false;
}

}  // namespace window
