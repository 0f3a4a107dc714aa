// Models are found before a player sees them: kerbside check reads every
// model a scene names (a MeshFilter's mesh, a listed mesh) with tinygltf and
// reports one that is missing, not glTF, too large or broken; a built-in
// shape names no file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "check.h"
#include "model_file.h"
#include "platform/data/bounded_file.h"
#include "runner_fixture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A binary glTF of one triangle; `count` is what its position accessor claims.
std::string Glb(int count = 3) {
  // Three corners of three floats of 4 bytes: the 36 bytes that the JSON gives as byteLength. An
  // honest count of 3 fills them exactly, while 1000 claims 12000 bytes.
  const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  std::string bin(reinterpret_cast<const char*>(positions), sizeof positions);
  std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
                     R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"mode":4}]}],)"
                     R"("buffers":[{"byteLength":36}],"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36}],)"
                     R"("accessors":[{"bufferView":0,"componentType":5126,"count":)" +
                     std::to_string(count) + R"(,"type":"VEC3","min":[0,0,0],"max":[1,1,0]}]})";
  while (json.size() % 4) json += ' ';
  // Copies the number in the machine's own byte order, which gives the little-endian words glTF
  // asks for only on a little-endian machine.
  auto word = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  // A header of 12 bytes, then two chunks with 8 bytes before each. It is summed after the JSON is
  // padded with spaces to a multiple of 4, as chunks must be; the 36 bytes of positions need no
  // padding.
  const uint32_t total = static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size());
  // The length 4 is given because "BIN" ends in a NUL that belongs to the chunk's type and would
  // otherwise be lost.
  return "glTF" + word(2) + word(total) + word(static_cast<uint32_t>(json.size())) + "JSON" + json +
         word(static_cast<uint32_t>(bin.size())) + std::string("BIN\0", 4) + bin;
}

// The stream is a temporary, so the file is closed and complete when this returns. The folder must
// exist.
void Put(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

struct ModelFiles : runner_testing::RunnerTest {};

TEST_F(ModelFiles, AFileIsReadWholeAndEveryAccessorCheckedAgainstItsBuffer) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;  // "" for a good model
  };
  const std::string good = Glb();
  // The truncated model loses the last 20 of its 36 position bytes, while its header still gives
  // the full length.
  const Case cases[] = {
      {"good", good, ""},
      {"text", "not a model at all", "is not a glTF binary (.glb) file"},
      {"truncated", good.substr(0, good.size() - 20), "is broken"},
      {"past_its_buffer", Glb(1000), "is broken: an accessor runs past its buffer view"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir / (std::string(c.name) + ".glb");
    Put(file, c.bytes);
    const runner::ModelRead read = runner::ReadModelFile(file);
    if (!*c.problem) {
      // An assertion, since the lines below dereference the model.
      ASSERT_TRUE(read.model) << c.name << ": " << read.problem;
      ASSERT_EQ(read.model->parts.size(), 1u);
      // The file has no index list, so the reader must number the three corners itself. They run
      // counter-clockwise in the z = 0 plane, which makes the face's normal (0, 0, 1).
      EXPECT_EQ(read.model->parts[0].indices.size(), 3u);
      // without normals in the file, the face's own
      EXPECT_FLOAT_EQ(read.model->parts[0].vertices[0].normal[2], 1);
    } else {
      // A file wrongly accepted gives "fine", which fails the match with a readable text.
      EXPECT_THAT(runner::ModelFileProblem(file).value_or("fine"), HasSubstr(c.problem)) << c.name;
    }
  }
  EXPECT_EQ(runner::ModelFileProblem(dir / "nowhere.glb"), "is missing");
  // Too large: refused before it is read (a sparse file).
  const fs::path huge = dir / "huge.glb";
  Put(huge, good);
  // One byte over the limit, the smallest size that must be refused. The start is still a good
  // model, so only the size can be the reason.
  fs::resize_file(huge, platform::kModelLimit.mostBytes + 1);
  EXPECT_THAT(runner::ModelFileProblem(huge).value_or("fine"), HasSubstr("a model is at most 16 MiB"));
}

TEST_F(ModelFiles, CheckReportsEveryModelAShippedSceneNamesWithoutAGoodFile) {
  // Lamp is named twice to show that a bad file is reported once, and box and sphere are built-in
  // shapes that need no file.
  WriteContent(R"({ "scenes": ["street"] })", {{"street", R"({
    "assets": { "meshes": ["bench", "box"] },
    "objects": [
      { "name": "Car", "components": [ { "type": "Renderer" }, { "type": "MeshFilter", "mesh": "car" } ] },
      { "name": "Lamp", "components": [ { "type": "Renderer" }, { "type": "MeshFilter", "mesh": "lamp" } ] },
      { "name": "Again", "components": [ { "type": "Renderer" }, { "type": "MeshFilter", "mesh": "lamp" } ] },
      { "name": "Kerb", "components": [ { "type": "Renderer" }, { "type": "MeshFilter", "mesh": "kerb" } ] },
      { "name": "Ball", "components": [ { "type": "Renderer" }, { "type": "MeshFilter", "mesh": "sphere" } ] } ] })"}});
  fs::create_directories(dir / "content/models");
  Put(dir / "content/models/car.glb", Glb());
  Put(dir / "content/models/lamp.glb", "PK\x03\x04 a zip");
  // 99 positions would need 1188 bytes, and the buffer has 36.
  Put(dir / "content/models/kerb.glb", Glb(99));

  EXPECT_EQ(runner::CheckContent(dir / "content", out, err), 2);
  const std::string models = (dir / "content" / "models").string();
  const std::string lines[] = {
      "scenes/street.json: assets: meshes[0]: model \"bench\" has no file " + models + "/bench.glb",
      models + "/lamp.glb is not a glTF binary (.glb) file",
      models + "/kerb.glb is broken: an accessor runs past its buffer view",
  };
  const std::string reported = err.str();
  for (const std::string& line : lines) EXPECT_THAT(reported, HasSubstr(line + "\n"));
  // Exactly three lines: none for the good car or the built-in shapes, and no second one for lamp.
  EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 3) << reported;

  Put(dir / "content/models/bench.glb", Glb());
  Put(dir / "content/models/lamp.glb", Glb());
  Put(dir / "content/models/kerb.glb", Glb());
  // Only err is emptied. out keeps what the first check printed, so the comparison below also
  // demands that the failed check wrote nothing there.
  err.str("");
  EXPECT_EQ(runner::CheckContent(dir / "content", out, err), 0) << err.str();
  // The 5 fits a count of mentions, not of files: bench, car, lamp twice and kerb.
  EXPECT_EQ(out.str(), "checked 1 scene, 0 scene names, 0 pictures, 5 models\n");
}

}  // namespace
