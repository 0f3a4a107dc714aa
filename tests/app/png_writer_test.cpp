// Screenshots as PNG files: read back chunk by chunk, their CRCs checked and
// their pixels inflated with zlib, as any picture viewer would.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"
#include "screenshot.h"
#include "support/scratch_dir.h"

namespace {

// PNG stores its numbers high byte first. The bytes are widened before the shift, as a byte of
// 0x80 or more shifted by 24 would not fit a signed int. 00 00 02 80 reads as 2 * 256 + 128 = 640.
uint32_t Big32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 | static_cast<uint32_t>(at[2]) << 8 | at[3];
}

struct ReadPng {
  uint32_t width = 0, height = 0;
  uint8_t depth = 0, colourType = 0;
  std::vector<uint8_t> rows;  // each row after its filter byte
  std::vector<std::string> chunks;

  explicit ReadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));
    std::vector<uint8_t> compressed;
    // A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC, so 12 bytes is the smallest,
    // one without data such as IEND.
    for (size_t at = signature.size(); at + 12 <= bytes.size();) {
      const uint32_t length = Big32(&bytes[at]);
      const uint8_t* type = &bytes[at + 4];
      const uint8_t* data = type + 4;
      // The CRC covers the type and the data but not the length field, hence the start at `type`
      // and the 4 extra bytes.
      EXPECT_EQ(Big32(data + length), crc32(0, type, length + 4)) << "CRC of chunk " << chunks.size();
      chunks.emplace_back(type, type + 4);
      if (chunks.back() == "IHDR") {
        width = Big32(data);
        height = Big32(data + 4);
        depth = data[8];
        colourType = data[9];
      }
      // The data of the IDAT chunks forms one zlib stream, so it is joined before it is inflated.
      if (chunks.back() == "IDAT") compressed.insert(compressed.end(), data, data + length);
      at += length + 12;
    }
    // A row is one filter byte and 3 bytes a pixel: 360 * (1 + 640 * 3) = 691560 for the test's
    // picture. `uncompress` takes this as the room it has and puts the number of bytes written in
    // its place, so a short picture shows in the comparison below.
    uLongf size = height * (1 + width * 3);
    rows.resize(size);
    EXPECT_EQ(uncompress(rows.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())), Z_OK);
    EXPECT_EQ(size, rows.size());
  }

  // Filter 0 means the row holds the colours themselves. Under another filter they would be
  // differences from neighbouring bytes, and the comparison would mean nothing. Pixel (1, 0)
  // starts at byte 1 + 3 = 4.
  std::vector<uint8_t> Pixel(uint32_t x, uint32_t y) const {
    EXPECT_EQ(rows[y * (1 + width * 3)], 0) << "filter of row " << y;
    const auto at = rows.begin() + y * (1 + width * 3) + 1 + x * 3;
    return {at, at + 3};
  }
};

TEST(PngWriter, AFlatPictureIsSmallAndReadsBackPixelForPixel) {
  testing_support::ScratchDir dir;
  const int width = 640, height = 360;
  std::vector<uint8_t> rgb(width * height * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 64, rgb[i + 1] = 77, rgb[i + 2] = 71;
  auto paint = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = &rgb[(y * width + x) * 3];
    p[0] = r, p[1] = g, p[2] = b;
  };
  // The first and last pixels and one in the middle differ from the rest, so a shifted, flipped or
  // cut picture does not pass.
  paint(0, 0, 255, 0, 0);
  paint(639, 359, 0, 0, 255);
  paint(320, 180, 1, 2, 3);

  const std::filesystem::path file = dir / "shots" / "flat.png";
  runner::WritePng(width, height, rgb, file);

  // The raw colours take 691200 bytes, so this limit holds only if the data is really compressed.
  EXPECT_LT(std::filesystem::file_size(file), 8 * 1024u);
  const ReadPng png(file);
  EXPECT_EQ(png.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 360u);
  EXPECT_EQ(png.depth, 8);
  EXPECT_EQ(png.colourType, 2);  // RGB
  EXPECT_EQ(png.Pixel(0, 0), (std::vector<uint8_t>{255, 0, 0}));
  EXPECT_EQ(png.Pixel(639, 359), (std::vector<uint8_t>{0, 0, 255}));
  EXPECT_EQ(png.Pixel(320, 180), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(png.Pixel(1, 0), (std::vector<uint8_t>{64, 77, 71}));
  EXPECT_EQ(png.Pixel(100, 300), (std::vector<uint8_t>{64, 77, 71}));
}

// A headless screenshot draws the interface as the window lays it out: a
// needle turned about its hub, not about its middle.
TEST(PngWriter, AHeadlessScreenshotTurnsARectangleAboutItsPivot) {
  testing_support::ScratchDir dir;
  platform::Engine engine;
  platform::GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<platform::Canvas>();
  // 20 x 200, its hub at the middle of its lower edge on the screen's centre (640, 360).
  platform::GameObject* needle = engine.CreateObject("Needle", canvas);
  needle->transform().SetRect({0, 100}, {20, 200});
  needle->transform().SetPivot({0.5f, 0});
  needle->AddComponent<platform::Image>()->color = {1, 0, 0, 1};
  needle->transform().SetLocalEulerAngles({0, 0, 90});  // turned a quarter left

  runner::SaveScreenshot(engine, dir / "needle.png");
  const ReadPng png(dir / "needle.png");
  ASSERT_EQ(png.width, 640u);
  const std::vector<uint8_t> red = {255, 0, 0};
  // Half size, rows from the top: the hub is at (320, 180); the needle now
  // lies to its left, from x 220 to 320.
  EXPECT_EQ(png.Pixel(240, 180), red);
  EXPECT_EQ(png.Pixel(315, 180), red);
  EXPECT_NE(png.Pixel(325, 180), red) << "nothing right of the hub";
  EXPECT_NE(png.Pixel(320, 140), red) << "nothing where it stood upright";
}

}  // namespace
