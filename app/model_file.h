#pragma once
// A model file as the game reads it: content/models/NAME.glb, glTF 2.0 in
// its binary form, read with Debian's tinygltf.
// - Only triangles are drawn; each primitive's POSITION is needed, NORMAL
//   and TEXCOORD_0 are taken when there (normals are worked out from the
//   faces otherwise). Node placements (matrix or translation, rotation,
//   scale) of the scene's nodes and their children are applied.
// - Primitives are gathered by their glTF material: its base colour factor
//   and emissive factor are the part's colours, and a material named "base"
//   stands for the renderer's own material (its colour, texture and
//   emission: a car body's paint, a building's facade) instead.
// - Embedded pictures are not read: a model's textures are the renderer's.
// - Every accessor is checked against its buffer before it is read, so a
//   broken file is refused, never read past its end.
// - Limits: the file at most platform::kModelLimit (16 MiB), at most
//   kMostModelVertices vertices and kMostModelTriangles triangles in all,
//   at most kMostModelParts materials, nodes nested at most kMostModelDepth.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace runner {

inline constexpr size_t kMostModelVertices = 200000;
inline constexpr size_t kMostModelTriangles = 200000;
inline constexpr size_t kMostModelParts = 64;
inline constexpr int kMostModelDepth = 32;

struct ModelVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

struct ModelPart {
  std::vector<ModelVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, into `vertices`
  bool base = false;              // drawn with the renderer's material
  platform::Color colour = platform::Color::White();
  platform::Color emission{0, 0, 0, 1};
};

struct Model {
  std::vector<ModelPart> parts;
};

// What is wrong with the file, worded to follow its name ("is not a glTF
// binary file", "is broken: ..."), or the model.
struct ModelRead {
  std::optional<Model> model;
  std::string problem;
};
ModelRead ReadModelFile(const std::filesystem::path& file);

// The problem alone ("is missing" for a file that is not there), or none.
std::optional<std::string> ModelFileProblem(const std::filesystem::path& file);

}  // namespace runner
