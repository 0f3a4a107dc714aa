/*
 * Turns a binary glTF file into the runner's Model. ReadModelFile loads the bytes under a size
 * limit, checks the file's first bytes and lets tinygltf parse them; a Reader then walks the node
 * tree, applies each node's placement to its vertices and gathers triangles into one part per
 * material. Indices in the parsed data are range-checked before use, and a bad one throws Broken,
 * which ReadModelFile turns into a problem text. The Reader's totals run over the whole model,
 * while its float buffers are refilled for each primitive.
 */
#include "model_file.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/data/bounded_file.h"

namespace runner {
namespace {

using Matrix = std::array<double, 16>;  // column-major, as glTF writes it

constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Thrown from any depth of the reading code and caught only in ReadModelFile. It does not derive
// from std::exception, so a handler for that type would miss it.
struct Broken {
  std::string why;
};

// The product a * b applies b first and then a, which is why Visit passes the parent on the left.
// Element (row, column) sits at column * 4 + row.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
      m[column * 4 + row] = sum;
    }
  return m;
}

// A full matrix of 16 numbers wins over separate parts. Otherwise an absent translation counts as
// 0, an absent scale as 1 and an absent rotation as the identity quaternion (0, 0, 0, 1).
Matrix LocalMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    Matrix m;
    std::copy(node.matrix.begin(), node.matrix.end(), m.begin());
    return m;
  }
  const double t[3] = {node.translation.size() == 3 ? node.translation[0] : 0,
                       node.translation.size() == 3 ? node.translation[1] : 0,
                       node.translation.size() == 3 ? node.translation[2] : 0};
  const double s[3] = {node.scale.size() == 3 ? node.scale[0] : 1, node.scale.size() == 3 ? node.scale[1] : 1,
                       node.scale.size() == 3 ? node.scale[2] : 1};
  double x = 0, y = 0, z = 0, w = 1;
  if (node.rotation.size() == 4) x = node.rotation[0], y = node.rotation[1], z = node.rotation[2], w = node.rotation[3];
  // The quaternion as a rotation, three numbers per column. A quarter turn about z (z = w =
  // 0.7071) gives the first column (0, 1, 0), so the x axis lands on y.
  const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z),     2 * (x * z - w * y),
                       2 * (x * y - w * z),     1 - 2 * (x * x + z * z), 2 * (y * z + w * x),
                       2 * (x * z + w * y),     2 * (y * z - w * x),     1 - 2 * (x * x + y * y)};
  Matrix m = kIdentity;
  // Scaling whole columns makes the scale act before the rotation; the translation set below acts
  // last.
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) m[column * 4 + row] = r[column * 3 + row] * s[column];
  m[12] = t[0], m[13] = t[1], m[14] = t[2];
  return m;
}

// The bytes of an accessor's elements, each `elementBytes` long, checked
// against its view and buffer; calls `take(pointer)` for each.
template <class Take>
void EachElement(const tinygltf::Model& model, int index, int wantedType, size_t elementBytes, Take&& take) {
  if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) throw Broken{"an accessor is missing"};
  const tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(index)];
  if (accessor.sparse.isSparse) throw Broken{"sparse accessors are not read"};
  if (accessor.type != wantedType) throw Broken{"an accessor has the wrong type"};
  if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= model.bufferViews.size())
    throw Broken{"an accessor has no buffer view"};
  const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(accessor.bufferView)];
  if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
    throw Broken{"a buffer view has no buffer"};
  const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
  // A byteStride of 0 means the elements are tightly packed, so the step is the element's own
  // size.
  const size_t stride = view.byteStride ? view.byteStride : elementBytes;
  if (stride < elementBytes) throw Broken{"a buffer view's stride is too short"};
  // Comparing the length with what is left after the offset avoids the sum of the two, which could
  // wrap around for huge values.
  if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
    throw Broken{"a buffer view runs past its buffer"};
  // Must come before the room check, where count - 1 would wrap around for an empty accessor.
  if (accessor.count == 0) return;
  if (accessor.byteOffset > view.byteLength) throw Broken{"an accessor runs past its buffer view"};
  const size_t room = view.byteLength - accessor.byteOffset;
  // The last element needs only its own bytes, not a whole stride. With 36 bytes of room and
  // elements and stride of 12, (36 - 12) / 12 = 2, so up to 3 elements fit.
  if (elementBytes > room || (accessor.count - 1) > (room - elementBytes) / stride)
    throw Broken{"an accessor runs past its buffer view"};
  const unsigned char* first = data.data() + view.byteOffset + accessor.byteOffset;
  for (size_t i = 0; i < accessor.count; ++i) take(first + i * stride);
}

size_t CountOf(const tinygltf::Model& model, int index) {
  if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) throw Broken{"an accessor is missing"};
  return model.accessors[static_cast<size_t>(index)].count;
}

int ComponentType(const tinygltf::Model& model, int index) {
  if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) throw Broken{"an accessor is missing"};
  return model.accessors[static_cast<size_t>(index)].componentType;
}

// Replaces the content of `out` with n floats per element, where n is at most 4, the size of the
// local array. The bytes are copied out because their place in the buffer need not be aligned for
// float. NaN and infinity are refused here, so later arithmetic starts from finite values.
void Floats(const tinygltf::Model& model, int index, int type, int n, std::vector<float>& out) {
  if (ComponentType(model, index) != TINYGLTF_COMPONENT_TYPE_FLOAT) throw Broken{"a vertex attribute is not float"};
  out.clear();
  EachElement(model, index, type, sizeof(float) * static_cast<size_t>(n), [&](const unsigned char* p) {
    float v[4];
    std::memcpy(v, p, sizeof(float) * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      if (!std::isfinite(v[i])) throw Broken{"a vertex attribute is not a finite number"};
      out.push_back(v[i]);
    }
  });
}

// Without an index accessor the vertices are taken in their stored order, as 0, 1, 2 and so on.
// Either way the result holds whole triangles and points only at this primitive's vertices, which
// lets Add and FaceNormals use the indices without checking them again.
std::vector<uint32_t> Indices(const tinygltf::Model& model, const tinygltf::Primitive& primitive, size_t vertices) {
  std::vector<uint32_t> indices;
  if (primitive.indices < 0) {
    for (uint32_t i = 0; i < vertices; ++i) indices.push_back(i);
  } else {
    const int type = ComponentType(model, primitive.indices);
    const size_t bytes = type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                         : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                         : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                          : 0;
    // The size stays 0 for component types other than the three unsigned ones.
    if (!bytes) throw Broken{"indices are not unsigned whole numbers"};
    EachElement(model, primitive.indices, TINYGLTF_TYPE_SCALAR, bytes, [&](const unsigned char* p) {
      uint32_t i = 0;
      if (bytes == 1) i = *p;
      else if (bytes == 2) {
        uint16_t s;
        std::memcpy(&s, p, 2);
        i = s;
      } else std::memcpy(&i, p, 4);
      if (i >= vertices) throw Broken{"an index points past the vertices"};
      indices.push_back(i);
    });
  }
  if (indices.size() % 3) throw Broken{"the triangles' indices do not come in threes"};
  return indices;
}

// Fewer than three numbers give the fallback, and a missing fourth gives an alpha of 1. Non-finite
// values become 0 before clamping, since std::clamp would let NaN through.
platform::Color ColourOf(const std::vector<double>& factor, platform::Color fallback) {
  if (factor.size() < 3) return fallback;
  auto unit = [](double v) { return static_cast<float>(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0); };
  return {unit(factor[0]), unit(factor[1]), unit(factor[2]), factor.size() > 3 ? unit(factor[3]) : 1.0f};
}

class Reader {
 public:
  explicit Reader(const tinygltf::Model& model) : model_(model) {}

  // Call it once per Reader: it moves the parts out of the map. The map's order puts the part
  // without a material first, then the others by rising material index.
  Model Read() {
    std::vector<int> roots;
    if (!model_.scenes.empty()) {
      // A default scene that is unset (-1) or out of range falls back to the first one.
      const size_t scene = model_.defaultScene >= 0 && static_cast<size_t>(model_.defaultScene) < model_.scenes.size()
                               ? static_cast<size_t>(model_.defaultScene) : 0;
      roots = model_.scenes[scene].nodes;
    } else {
      for (size_t i = 0; i < model_.nodes.size(); ++i) roots.push_back(static_cast<int>(i));
    }
    for (int node : roots) Visit(node, kIdentity, 0);
    Model read;
    // A part can have no indices when its primitives were empty, and such parts are dropped.
    for (auto& [material, part] : parts_)
      if (!part.indices.empty()) read.parts.push_back(std::move(part));
    if (read.parts.empty()) throw Broken{"it holds no triangles"};
    return read;
  }

 private:
  void Visit(int index, const Matrix& parent, int depth) {
    if (index < 0 || static_cast<size_t>(index) >= model_.nodes.size()) throw Broken{"a node is missing"};
    // The root has depth 0, so kMostModelDepth levels are allowed. This also ends the recursion
    // when a node lists itself or an ancestor as its child.
    if (depth >= kMostModelDepth) throw Broken{"nodes nest more than " + std::to_string(kMostModelDepth) + " deep"};
    const tinygltf::Node& node = model_.nodes[static_cast<size_t>(index)];
    const Matrix placed = Multiply(parent, LocalMatrix(node));
    if (node.mesh >= 0) {
      if (static_cast<size_t>(node.mesh) >= model_.meshes.size()) throw Broken{"a node's mesh is missing"};
      for (const tinygltf::Primitive& primitive : model_.meshes[static_cast<size_t>(node.mesh)].primitives)
        Add(primitive, placed);
    }
    for (int child : node.children) Visit(child, placed, depth + 1);
  }

  // Finds the part for a material, filling in its colours the first time it is asked for. The
  // limit is tested after the insertion, so exactly kMostModelParts are accepted, and primitives
  // without a material (-1) use up one of them, keeping ModelPart's own defaults.
  ModelPart& PartFor(int material) {
    auto [it, made] = parts_.try_emplace(material);
    if (made) {
      if (parts_.size() > kMostModelParts)
        throw Broken{"it has more than " + std::to_string(kMostModelParts) + " materials"};
      if (material >= 0) {
        if (static_cast<size_t>(material) >= model_.materials.size()) throw Broken{"a material is missing"};
        const tinygltf::Material& m = model_.materials[static_cast<size_t>(material)];
        it->second.base = m.name == "base";
        it->second.colour = ColourOf(m.pbrMetallicRoughness.baseColorFactor, platform::Color::White());
        it->second.emission = ColourOf(m.emissiveFactor, {0, 0, 0, 1});
        it->second.emission.a = 1;
      }
    }
    return it->second;
  }

  // Checks and reads the whole primitive before touching a part, then appends its placed vertices
  // and shifted indices. Primitives that share a material end up in the same part, even when they
  // come from different nodes.
  void Add(const tinygltf::Primitive& primitive, const Matrix& m) {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) return;  // points and lines are not drawn
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) throw Broken{"a primitive has no POSITION"};
    const size_t count = CountOf(model_, position->second);
    // The total never exceeds the limit, so the subtraction cannot wrap around. A mesh used by
    // several nodes counts once for each use, as its vertices are copied each time.
    if (count > kMostModelVertices - vertices_) throw TooMany("vertices", kMostModelVertices);
    Floats(model_, position->second, TINYGLTF_TYPE_VEC3, 3, positions_);
    // Emptied because the buffers outlive the primitive; below, an empty buffer means that the
    // attribute is absent.
    normals_.clear();
    uvs_.clear();
    if (const auto n = primitive.attributes.find("NORMAL"); n != primitive.attributes.end()) {
      // Equal counts keep the i * 3 lookups below inside the buffer; the texture coordinates need
      // the same for i * 2.
      if (CountOf(model_, n->second) != count) throw Broken{"a primitive's normals do not match its positions"};
      Floats(model_, n->second, TINYGLTF_TYPE_VEC3, 3, normals_);
    }
    if (const auto uv = primitive.attributes.find("TEXCOORD_0"); uv != primitive.attributes.end()) {
      if (CountOf(model_, uv->second) != count) throw Broken{"a primitive's texture coordinates do not match"};
      Floats(model_, uv->second, TINYGLTF_TYPE_VEC2, 2, uvs_);
    }
    std::vector<uint32_t> indices = Indices(model_, primitive, count);
    if (indices.size() / 3 > kMostModelTriangles - triangles_) throw TooMany("triangles", kMostModelTriangles);
    vertices_ += count;
    triangles_ += indices.size() / 3;

    ModelPart& part = PartFor(primitive.material);
    // Indices in the file start from 0 for each primitive. If the part already holds 24 vertices,
    // this primitive's index 2 becomes 26.
    const uint32_t first = static_cast<uint32_t>(part.vertices.size());
    for (size_t i = 0; i < count; ++i) {
      ModelVertex v{};
      const float* p = &positions_[i * 3];
      for (int row = 0; row < 3; ++row)
        v.position[row] = static_cast<float>(m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row]);
      if (!normals_.empty()) {
        // Normals turn with the node; a scale is undone again by normalising.
        const float* n = &normals_[i * 3];
        double length = 0;
        for (int row = 0; row < 3; ++row) {
          const double turned = m[row] * n[0] + m[4 + row] * n[1] + m[8 + row] * n[2];
          v.normal[row] = static_cast<float>(turned);
          length += turned * turned;
        }
        length = std::sqrt(length);
        for (float& c : v.normal) c = length > 0 ? static_cast<float>(c / length) : 0;
      }
      if (!uvs_.empty()) v.uv[0] = uvs_[i * 2], v.uv[1] = uvs_[i * 2 + 1];
      part.vertices.push_back(v);
    }
    for (uint32_t index : indices) part.indices.push_back(first + index);
    // The new indices must already be appended: the subtraction finds where they begin, so that
    // earlier primitives in the part keep their normals.
    if (normals_.empty()) FaceNormals(part, part.indices.size() - indices.size(), first);
  }

  // Each vertex gets the sum of the faces around it, normalised.
  static void FaceNormals(ModelPart& part, size_t firstIndex, uint32_t firstVertex) {
    for (size_t i = firstIndex; i + 2 < part.indices.size(); i += 3) {
      ModelVertex* v[3] = {&part.vertices[part.indices[i]], &part.vertices[part.indices[i + 1]],
                           &part.vertices[part.indices[i + 2]]};
      const platform::Vec3 a{v[0]->position[0], v[0]->position[1], v[0]->position[2]};
      const platform::Vec3 b{v[1]->position[0], v[1]->position[1], v[1]->position[2]};
      const platform::Vec3 c{v[2]->position[0], v[2]->position[1], v[2]->position[2]};
      // The cross product is left unnormalised, so its length is twice the triangle's area and
      // larger faces weigh more in the sum. Its direction follows the order of the corners. The
      // sums start from zero because Add value-initialises each vertex.
      const platform::Vec3 face = Cross(b - a, c - a);
      for (ModelVertex* corner : v)
        for (int k = 0; k < 3; ++k) corner->normal[k] += face[k];
    }
    for (size_t i = firstVertex; i < part.vertices.size(); ++i) {
      float* n = part.vertices[i].normal;
      const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      // A vertex that no face uses, or whose faces cancel out or have no area, gets (0, 1, 0)
      // instead of a division by zero.
      for (int k = 0; k < 3; ++k) n[k] = length > 0 ? n[k] / length : (k == 1 ? 1.0f : 0.0f);
    }
  }

  static Broken TooMany(const char* what, size_t most) {
    return Broken{std::string("it has more than ") + std::to_string(most) + " " + what};
  }

  const tinygltf::Model& model_;
  std::map<int, ModelPart> parts_;  // by glTF material, -1 for none
  size_t vertices_ = 0, triangles_ = 0;
  std::vector<float> positions_, normals_, uvs_;
};

// Embedded pictures are left unread: the renderer's material gives the texture.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  // Returning false would make tinygltf fail the whole load.
  return true;
}

constexpr unsigned char kGlbMagic[4] = {'g', 'l', 'T', 'F'};

}  // namespace

// Returns either a model or a problem text. The problem is worded to follow the file's name, as in
// "is broken: a node is missing".
ModelRead ReadModelFile(const std::filesystem::path& file) {
  std::string bytes;
  try {
    bytes = platform::ReadBoundedFile(file, platform::kModelLimit, file.string());
  } catch (const platform::FileRefused& refused) {
    // Cuts the leading file name off the refusal, so that a caller who puts the name in front does
    // not print it twice.
    const std::string said = refused.what(), prefix = file.string() + ": ";
    return {std::nullopt, said.rfind(prefix, 0) == 0 ? said.substr(prefix.size()) : said};
  }
  // A glTF binary header takes 12 bytes; the size test also keeps memcmp within the data.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), kGlbMagic, 4) != 0)
    return {std::nullopt, "is not a glTF binary (.glb) file"};
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(SkipImage, nullptr);
  tinygltf::Model gltf;
  std::string error, warning;
  bool loaded = false;
  try {
    loaded = loader.LoadBinaryFromMemory(&gltf, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<unsigned int>(bytes.size()), "", tinygltf::REQUIRE_VERSION);
  } catch (const std::exception& e) {
    // An exception from the parser leaves `loaded` false, so it is reported the same way as an
    // ordinary load error.
    error = e.what();
  }
  if (!loaded) {
    // Keeps the parser's message short and without trailing line breaks, since it becomes part of
    // one sentence.
    if (error.size() > 120) error = error.substr(0, 120) + "...";
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    return {std::nullopt, "is broken: " + (error.empty() ? std::string("tinygltf cannot read it") : error)};
  }
  try {
    return {Reader(gltf).Read(), ""};
  } catch (const Broken& broken) {
    return {std::nullopt, "is broken: " + broken.why};
  }
}

// Gives nothing when the file reads well. It does the full read to find out, and the model is then
// discarded. A file whose existence cannot be determined is also reported as missing.
std::optional<std::string> ModelFileProblem(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return "is missing";
  ModelRead read = ReadModelFile(file);
  if (read.model) return std::nullopt;
  return read.problem;
}

}  // namespace runner
