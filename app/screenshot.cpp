#include "screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include "platform/engine/engine.h"
#include "platform/ui/shape_image.h"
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

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Length, type, data, and the CRC of type and data.
void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  PutBig32(png, static_cast<uint32_t>(data.size()));
  const size_t body = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBig32(png, static_cast<uint32_t>(crc32(0, png.data() + body, static_cast<uInt>(png.size() - body))));
}

// The picture's rows, each after its filter byte, as one zlib stream.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw ScreenshotError("the picture could not be compressed");
  out.resize(size);
  return out;
}

[[noreturn]] void CannotWrite(const std::filesystem::path& file, const std::string& reason) {
  throw ScreenshotError("cannot write " + file.string() + ": " + reason);
}

// The bytes, or no file at all: a shot that cannot be written whole (a full
// disk) is removed again, so nothing half written passes for a picture.
void WriteWholeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::error_code error;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  if (error) CannotWrite(file, error.message());
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) CannotWrite(file, std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const int writeError = done < bytes.size() ? errno : 0;
  const bool closed = ::close(fd) == 0;
  if (writeError != 0 || !closed) {
    const int cause = writeError != 0 ? writeError : errno;
    std::filesystem::remove(file, error);
    CannotWrite(file, std::strerror(cause));
  }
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
  Chunk(png, "IDAT", Deflate(raw));
  Chunk(png, "IEND", {});
  WriteWholeFile(file, png);
}

namespace {

// Blends the part of the element's drawn rectangle from `bottom` to `top`
// (units from its centre, in its own axes) into the picture: turned about
// its pivot as the window turns it.
void Fill(Picture& picture, float scale, const platform::DrawnElement& element, float bottom, float top,
          platform::Color colour) {
  const platform::Vec2 half = element.rect.size * 0.5f;
  platform::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const platform::Vec2 corner : {platform::Vec2{-half.x, bottom}, platform::Vec2{half.x, bottom},
                                      platform::Vec2{half.x, top}, platform::Vec2{-half.x, top}}) {
    const platform::Vec2 p = element.Drawn(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const platform::Vec2 centre = element.drawnCentre();
  for (int y = std::max(0, static_cast<int>(lo.y * scale)); y < std::min(picture.height, static_cast<int>(hi.y * scale) + 1); ++y)
    for (int x = std::max(0, static_cast<int>(lo.x * scale)); x < std::min(picture.width, static_cast<int>(hi.x * scale) + 1); ++x) {
      // The pixel's middle, back in the rectangle's own axes.
      const platform::Vec2 d = platform::Vec2{(x + 0.5f) / scale, (y + 0.5f) / scale} - centre;
      const float along = d.x * element.axisX.x + d.y * element.axisX.y;
      const float up = d.x * element.axisY.x + d.y * element.axisY.y;
      // Screen y grows upwards; picture rows grow downwards.
      if (std::fabs(along) <= half.x && up >= bottom && up <= top) picture.Blend(x, picture.height - 1 - y, colour);
    }
}

// Blends a shape image's shapes into the picture, each a convex polygon in
// the element's own axes from its centre.
void FillShapes(Picture& picture, float scale, const platform::DrawnElement& element,
                const platform::ShapeImage& shapes) {
  const platform::Vec2 centre = element.drawnCentre();
  shapes.ForEachDrawn(element.rect.size * 0.5f, [&](std::span<const platform::Vec2> corners, platform::Color colour) {
    std::vector<platform::Vec2> drawn;
    platform::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const platform::Vec2 c : corners) {
      const platform::Vec2 p = centre + element.axisX * c.x + element.axisY * c.y;
      drawn.push_back(p);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Which way round the corners go on the screen.
    float area = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
      const platform::Vec2 a = drawn[i], b = drawn[(i + 1) % drawn.size()];
      area += a.x * b.y - a.y * b.x;
    }
    const float side = area < 0 ? -1.0f : 1.0f;
    const int top = std::min(picture.height, static_cast<int>(hi.y * scale) + 1);
    const int right = std::min(picture.width, static_cast<int>(hi.x * scale) + 1);
    for (int y = std::max(0, static_cast<int>(lo.y * scale)); y < top; ++y)
      for (int x = std::max(0, static_cast<int>(lo.x * scale)); x < right; ++x) {
        const platform::Vec2 p{(x + 0.5f) / scale, (y + 0.5f) / scale};
        bool inside = true;
        for (size_t i = 0; i < drawn.size() && inside; ++i) {
          const platform::Vec2 a = drawn[i], b = drawn[(i + 1) % drawn.size()];
          inside = side * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) >= 0;
        }
        if (inside) picture.Blend(x, picture.height - 1 - y, colour);
      }
  });
}

}  // namespace

// The interface as laid out: every image as a filled rectangle in its
// colour, every text as a bar in its colour, every shape image's shapes, at
// half the canvas size; each turned about its pivot, a modal panel's
// backdrop over everything below it.
void SaveScreenshot(platform::Engine& engine, const std::filesystem::path& file) {
  platform::Vec2 screen{1280, 720};
  if (auto* canvas = engine.FindObjectOfType<platform::Canvas>()) screen = canvas->size;
  const float scale = 0.5f;
  Picture picture(static_cast<int>(screen.x * scale), static_cast<int>(screen.y * scale));
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) picture.Blend(x, y, {0.25f, 0.3f, 0.28f, 1});
  for (const platform::DrawnElement& element : engine.ui().DrawList()) {
    if (element.backdrop.a > 0)
      for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) picture.Blend(x, y, element.backdrop);
    if (auto* shapes = element.object->GetComponent<platform::ShapeImage>(); shapes && shapes->enabled())
      FillShapes(picture, scale, element, *shapes);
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
    const float top = element.rect.size.y * 0.5f;
    // A bar where the line of text sits.
    const float bottom = text ? top - std::min(element.rect.size.y, 6.0f / scale) : -top;
    Fill(picture, scale, element, bottom, top, colour);
  }
  WritePng(picture.width, picture.height, picture.rgb, file);
}

}  // namespace runner
