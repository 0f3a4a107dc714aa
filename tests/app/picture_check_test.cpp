// Pictures are found before a player sees them: kerbside check reports every
// picture a scene names that has no good file, and the file check behind it
// reads a PNG the way a decoder does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "check.h"
#include "picture_file.h"
#include "runner_fixture.h"
#include "screenshot.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before anything reads it back.
void Put(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// Three bytes a pixel, all 200, make a plain grey picture: 4 x 3 takes 36 bytes.
void WritePicture(const fs::path& file, int width, int height) {
  runner::WritePng(width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 3), 200), file);
}

// The header chunk (IHDR) starts after the 8-byte signature: length, type, 13 bytes, CRC.
void SetHeaderHeightWithItsChecksum(std::vector<uint8_t>& png, uint32_t height) {
  // The height lies at 8 (signature) + 4 (length) + 4 (type) + 4 (width) = 20, highest byte first,
  // so the shifts run 24, 16, 8, 0.
  for (int i = 0; i < 4; ++i) png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12.
  // It is stored right after them, at 12 + 17 = 29.
  const uint32_t crc = static_cast<uint32_t>(crc32(0, &png[12], 17));
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

struct PictureFiles : runner_testing::RunnerTest {};

TEST_F(PictureFiles, AFileIsReadAsADecoderReadsIt) {
  const fs::path good = dir / "good.png";
  WritePicture(good, 4, 3);
  const std::vector<uint8_t> png = Bytes(good);

  // The end chunk takes 12 bytes, so cutting 20 also removes the pixel chunk's CRC and the last 4
  // bytes of its data.
  std::vector<uint8_t> truncated(png.begin(), png.end() - 20);
  std::vector<uint8_t> flipped = png;
  flipped[png.size() - 20] ^= 0xFF;  // inside the pixels' chunk
  std::vector<uint8_t> taller = png;
  // With a matching CRC the header passes the checksum test, so the fault must be found by
  // comparing the inflated pixels with the declared height.
  SetHeaderHeightWithItsChecksum(taller, 4);  // the rows are those of 3

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* problem;
  };
  const std::string text = "not a picture";
  const Case cases[] = {
      {"good", png, ""},
      {"text", std::vector<uint8_t>(text.begin(), text.end()), "is not a PNG file"},
      {"truncated", truncated, "cannot be read"},
      {"flipped", flipped, "cannot be read: a chunk's checksum is wrong"},
      {"taller", taller, "cannot be read: its pixels are damaged"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir / (std::string(c.name) + ".png");
    Put(file, c.bytes);
    const std::optional<std::string> problem = runner::PictureFileProblem(file);
    // An empty expected text means the file is good. The message dereferences the problem only
    // when the check fails, which is when there is one. In the other branch a missing problem
    // becomes "fine", which matches none of the expected texts.
    if (!*c.problem) EXPECT_FALSE(problem) << c.name << ": " << *problem;
    else EXPECT_THAT(problem.value_or("fine"), HasSubstr(c.problem)) << c.name;
  }
  EXPECT_EQ(runner::PictureFileProblem(dir / "nowhere.png"), "is missing");
  // One side over the limit is enough, however small the other is.
  WritePicture(dir / "wide.png", 5000, 1);
  EXPECT_EQ(runner::PictureFileProblem(dir / "wide.png"), "is 5000x1 pixels, more than 4096 a side");
}

TEST_F(PictureFiles, CheckReportsEveryPictureAShippedSceneNamesWithoutAGoodFile) {
  // Two pictures are named but get no file: stripes, by a material, and coin, by a template. Pause
  // is named twice, spare only in the asset list, and Plain names no picture at all.
  WriteContent(R"({ "scenes": ["hud"] })",
               {{"hud", R"({
    "assets": { "materials": { "sign": { "textures": { "_MainTex": "stripes" } } }, "sprites": ["spare"] },
    "templates": [ { "name": "Coin", "rect": [0, 0, 10, 10], "components": [ { "type": "Image", "sprite": "coin" } ] } ],
    "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Pause", "rect": [0, 0, 80, 80], "components": [ { "type": "Image", "sprite": "pause" } ] },
      { "name": "Again", "rect": [0, 0, 80, 80], "components": [ { "type": "Image", "sprite": "pause" } ] },
      { "name": "Logo", "rect": [0, 0, 80, 80], "components": [ { "type": "Image", "sprite": "logo" } ] },
      { "name": "Huge", "rect": [0, 0, 80, 80], "components": [ { "type": "Image", "sprite": "huge" } ] },
      { "name": "Plain", "rect": [0, 0, 80, 80], "components": [ { "type": "Image" } ] } ] } ] })"}});
  // WriteContent makes only the scenes folder, and a stream does not create missing folders.
  fs::create_directories(dir / "content/sprites");
  WritePicture(dir / "content/sprites/pause.png", 2, 2);
  WritePicture(dir / "content/sprites/spare.png", 2, 2);
  WritePicture(dir / "content/sprites/huge.png", 4097, 1);
  // The name ends in .png but the content does not start with the PNG signature, so the file's
  // bytes decide and not its name.
  std::ofstream(dir / "content/sprites/logo.png") << "GIF89a";

  EXPECT_EQ(runner::CheckContent(dir / "content", out, err), 2);
  const std::string sprites = (dir / "content" / "sprites").string();
  const std::string lines[] = {
      "scenes/hud.json: assets: materials.sign.textures._MainTex: picture \"stripes\" has no file " +
          (dir / "content" / "textures" / "stripes.png").string(),
      "scenes/hud.json: template:Coin: components[0].sprite: picture \"coin\" has no file " + sprites + "/coin.png",
      sprites + "/logo.png is not a PNG file",
      sprites + "/huge.png is 4097x1 pixels, more than 4096 a side",
  };
  const std::string reported = err.str();
  for (const std::string& line : lines) EXPECT_THAT(reported, HasSubstr(line + "\n"));
  // One line for each expected problem and no more: the good pictures and the image without a
  // sprite add nothing.
  EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 4) << reported;
  EXPECT_EQ(out.str(), "");
}

TEST_F(PictureFiles, AListOrRecordOfPicturesNamesEachOne) {
  // The pictures sit in a list of records inside one component, so the report has to give the
  // index as well as the field. Indexes count from 0: brief2 is in mission[1].
  WriteContent(R"({ "scenes": ["city"] })", {{"city", R"({ "objects": [
    { "name": "Missions", "components": [ { "type": "MissionsController", "mission": [
      { "missionNum": 1, "missionBrief": "brief1" }, { "missionNum": 2, "missionBrief": "brief2" } ] } ] } ] })"}});
  fs::create_directories(dir / "content/sprites");
  WritePicture(dir / "content/sprites/brief1.png", 2, 2);
  EXPECT_EQ(runner::CheckContent(dir / "content", out, err), 2);
  EXPECT_EQ(err.str(), "scenes/city.json: /Missions: components[0].mission[1].missionBrief: picture \"brief2\" has no file " +
                           (dir / "content" / "sprites" / "brief2.png").string() + "\n");
  WritePicture(dir / "content/sprites/brief2.png", 2, 2);
  // Cleared so that a failure message shows only the second run's problems.
  err.str("");
  EXPECT_EQ(runner::CheckContent(dir / "content", out, err), 0) << err.str();
  // The output was not cleared between the runs, so this exact match also shows that the failed
  // check printed no summary.
  EXPECT_EQ(out.str(), "checked 1 scene, 0 scene names, 2 pictures\n");
}

}  // namespace
