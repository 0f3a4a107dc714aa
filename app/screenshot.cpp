#include "screenshot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace runner {
namespace {

// A plain RGB picture, top row first.
struct Picture {
  int width, height;
  std::vector<uint8_t> rgb;
  Picture(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w * h * 3), 0) {}

  void Blend(int x, int y, platform::Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    const float channels[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
      p[i] = static_cast<uint8_t>(std::clamp(p[i] * (1 - a) + 255 * std::clamp(channels[i], 0.0f, 1.0f) * a, 0.0f, 255.0f));
  }
};

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  PutBig32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  PutBig32(png, Crc32(body.data(), body.size()));
}

// Uncompressed ("stored") deflate blocks: larger files, no library needed.
std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out = {0x78, 0x01};
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  size_t pos = 0;
  do {
    const size_t n = std::min<size_t>(65535, raw.size() - pos);
    out.push_back(pos + n == raw.size() ? 1 : 0);
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.push_back(static_cast<uint8_t>(~n));
    out.push_back(static_cast<uint8_t>(~n >> 8));
    out.insert(out.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
    pos += n;
  } while (pos < raw.size());
  PutBig32(out, (b << 16) | a);
  return out;
}

}  // namespace

void WritePng(int width, int height, const std::vector<uint8_t>& rgb, const std::filesystem::path& file) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, static_cast<uint32_t>(width));
  PutBig32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  Chunk(png, "IHDR", header);
  std::vector<uint8_t> raw;
  const size_t row = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    auto begin = rgb.begin() + static_cast<long>(static_cast<size_t>(y) * row);
    raw.insert(raw.end(), begin, begin + static_cast<long>(row));
  }
  Chunk(png, "IDAT", ZlibStored(raw));
  Chunk(png, "IEND", {});
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
}

// The interface as laid out: every image as a filled rectangle in its
// colour, every text as a bar in its colour, at half the canvas size.
void SaveScreenshot(platform::Engine& engine, const std::filesystem::path& file) {
  platform::Vec2 screen{1280, 720};
  if (auto* canvas = engine.FindObjectOfType<platform::Canvas>()) screen = canvas->size;
  const float scale = 0.5f;
  Picture picture(static_cast<int>(screen.x * scale), static_cast<int>(screen.y * scale));
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) picture.Blend(x, y, {0.25f, 0.3f, 0.28f, 1});
  for (const platform::DrawnElement& element : engine.ui().DrawList()) {
    platform::Color colour{0, 0, 0, 0};
    bool text = false;
    if (auto* image = element.object->GetComponent<platform::Image>()) colour = image->drawnColor();
    else if (auto* label = element.object->GetComponent<platform::Text>(); label && !label->text.empty()) {
      colour = label->drawnColor();
      text = true;
    } else {
      continue;
    }
    colour.a *= element.alpha;
    platform::Vec2 lo = element.rect.min() * scale, hi = element.rect.max() * scale;
    if (text) lo.y = hi.y - std::min(hi.y - lo.y, 6.0f);  // a bar where the line of text sits
    // Screen y grows upwards; picture rows grow downwards.
    for (int y = static_cast<int>(lo.y); y < static_cast<int>(hi.y); ++y)
      for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x) picture.Blend(x, picture.height - 1 - y, colour);
  }
  WritePng(picture.width, picture.height, picture.rgb, file);
}

}  // namespace runner
