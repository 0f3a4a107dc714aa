#pragma once
// The shapes the world is drawn with, in OpenGL buffers: the built-in shapes
// (platform::Mesh::kBuiltIn) and the models of content/models/NAME.glb
// (model_file.h).
// - Every shape fills the unit box (-0.5 .. 0.5 on each axis, its own
//   bounds stretched to it), so that a renderer draws it fitted to its own
//   box; normals follow the stretching.
// - A model is read the first time its name is asked for. One that cannot
//   be read (missing, not glTF, too large, broken) is drawn as a box, and
//   the error stream says so once for that name.
// - No mesh is a box.
// All vertices and indices share one vertex buffer and one index buffer
// (indices count from the buffer's start, so one vertex array serves
// every shape); Bind() puts them in the bound vertex array, uploading what
// was added since. Needs a current OpenGL context for its whole life.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model_file.h"
#include "platform/core/math.h"

namespace platform {
struct Mesh;
}

namespace window {

struct MeshPart {
  size_t firstIndex = 0;  // into the index buffer
  unsigned count = 0;
  bool base = true;  // drawn with the renderer's material
  platform::Color colour = platform::Color::White();
  platform::Color emission{0, 0, 0, 1};
};

class Meshes {
 public:
  explicit Meshes(std::filesystem::path contentFolder);
  ~Meshes();
  Meshes(const Meshes&) = delete;
  Meshes& operator=(const Meshes&) = delete;

  const std::vector<MeshPart>& Parts(const platform::Mesh* mesh);
  // Points the bound vertex array at the buffers (position 0, normal 1,
  // texture coordinates 2) and uploads them when shapes were added.
  void Bind();
  // A shape from parts in any space, stretched to the unit box.
  std::vector<MeshPart> Add(std::vector<runner::ModelPart> parts);

 private:
  std::vector<MeshPart> Load(const std::string& name);

  std::filesystem::path content_;
  std::vector<runner::ModelVertex> vertices_;
  std::vector<uint32_t> indices_;
  bool dirty_ = true;
  unsigned vertexBuffer_ = 0, indexBuffer_ = 0;
  std::vector<MeshPart> box_;
  std::map<std::string, std::vector<MeshPart>, std::less<>> shapes_;
};

// The built-in shape of that name, in the unit box (empty for another name).
std::vector<runner::ModelPart> BuiltInShape(const std::string& name);

}  // namespace window
