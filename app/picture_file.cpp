/*
 * Checks a PNG from its first byte to its end chunk and answers with the first problem found, or
 * nothing. PictureFileProblem reads the file within a size limit, walks the chunks, fills a Header
 * from IHDR and joins the IDAT data. From the header come the exact number of bytes the rows must
 * inflate to, and InflatesTo holds the stream to that number. The order matters: the header is
 * checked for kind and size before its numbers are used to reserve memory.
 */
#include "picture_file.h"

#include "platform/data/bounded_file.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace runner {
namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG keeps its integers most significant byte first. The caller must have four bytes at `p`; the
// casts come before the shifts so that a first byte of 0x80 or more does not reach a sign bit.
uint32_t Big32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

struct Header {
  uint32_t width = 0, height = 0;
  int bitDepth = 0, colourType = 0, interlace = 0;

  // An unknown colour type gives 0, which would make rows of no pixels; Valid refuses such a
  // header before PassBytes uses this.
  int Channels() const {
    switch (colourType) {
      case 0: return 1;  // grey
      case 2: return 3;  // RGB
      case 3: return 1;  // palette
      case 4: return 2;  // grey and alpha
      case 6: return 4;  // RGBA
      default: return 0;
    }
  }
  bool Valid() const {
    switch (colourType) {
      case 0: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
      case 3: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
      case 2: case 4: case 6: return bitDepth == 8 || bitDepth == 16;
      default: return false;
    }
  }
  // Bytes of the filtered rows of a `w` x `h` pass: a filter byte, then the row.
  uint64_t PassBytes(uint64_t w, uint64_t h) const {
    // A pass without pixels has no rows at all, so not even filter bytes are counted for it.
    if (w == 0 || h == 0) return 0;
    // Rows are padded to whole bytes: 10 grey pixels of 1 bit are 10 bits, so 2 bytes, and 3 with
    // the filter byte.
    const uint64_t rowBits = w * static_cast<uint64_t>(Channels()) * static_cast<uint64_t>(bitDepth);
    return h * (1 + (rowBits + 7) / 8);
  }
  uint64_t ImageBytes() const {
    if (!interlace) return PassBytes(width, height);
    // Adam7: each pass takes every n-th pixel from an offset.
    static constexpr int kStart[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
    static constexpr int kStep[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
    uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
      // Rounds up to the pixels the pass reaches: at width 5 the second pass (start 4, step 8) has
      // (5 - 4 + 7) / 8 = 1 column. At width 4 it has none, and the test keeps the unsigned
      // subtraction from wrapping.
      const uint64_t w = width > static_cast<uint32_t>(kStart[pass][0])
                             ? (width - kStart[pass][0] + kStep[pass][0] - 1) / kStep[pass][0] : 0;
      const uint64_t h = height > static_cast<uint32_t>(kStart[pass][1])
                             ? (height - kStart[pass][1] + kStep[pass][1] - 1) / kStep[pass][1] : 0;
      total += PassBytes(w, h);
    }
    return total;
  }
};

// The rows, inflated; false when the stream is damaged or not exactly `expected` bytes.
bool InflatesTo(const std::vector<uint8_t>& compressed, uint64_t expected, std::vector<uint8_t>& rows) {
  // The spare byte exposes a stream that is too long: it fills one byte more than `expected`, and
  // the comparison at the end fails.
  rows.assign(static_cast<size_t>(expected) + 1, 0);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(compressed.data());
  stream.avail_in = static_cast<uInt>(compressed.size());
  stream.next_out = rows.data();
  // The cast holds because of kMaxPictureSide: the largest plain picture needs 4096 * (1 + 32768)
  // = 134221824 bytes.
  stream.avail_out = static_cast<uInt>(rows.size());
  // All input and all room for output are given at once, so any result but Z_STREAM_END means a
  // damaged, cut or overlong stream.
  const int result = inflate(&stream, Z_FINISH);
  const uint64_t produced = stream.total_out;
  inflateEnd(&stream);
  rows.resize(static_cast<size_t>(std::min<uint64_t>(produced, expected)));
  return result == Z_STREAM_END && produced == expected;
}

}  // namespace

std::optional<std::string> PictureFileProblem(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return "is missing";
  std::string read;
  try {
    // Only a regular file of a picture's size is read (a pipe is not waited on).
    read = platform::ReadBoundedFile(file, platform::kPictureLimit, file.string());
  } catch (const platform::FileRefused& refused) {
    // The refusal begins with the name handed to ReadBoundedFile; it is cut off because the answer
    // is worded to follow the file's name.
    const std::string said = refused.what(), prefix = file.string() + ": ";
    return said.rfind(prefix, 0) == 0 ? said.substr(prefix.size()) : said;
  }
  const std::vector<uint8_t> bytes(read.begin(), read.end());
  if (bytes.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
    return "is not a PNG file";

  Header header;
  bool sawHeader = false, sawEnd = false;
  std::vector<uint8_t> compressed;
  size_t at = kSignature.size();
  while (!sawEnd) {
    // Length, type and checksum take 12 bytes even in an empty chunk. `at` stays within the file,
    // so the subtraction cannot wrap.
    if (bytes.size() - at < 12) return "cannot be read: it ends before its last chunk";
    const uint32_t length = Big32(&bytes[at]);
    // Compared by subtraction, since adding a huge length to `at` could overflow.
    if (length > bytes.size() - at - 12) return "cannot be read: a chunk runs past the end of the file";
    const uint8_t* type = &bytes[at + 4];
    const uint8_t* data = type + 4;
    const uint32_t stored = Big32(data + length);
    // The checksum covers the four type bytes and the data, but not the length.
    if (static_cast<uint32_t>(crc32(0, type, length + 4)) != stored) return "cannot be read: a chunk's checksum is wrong";
    const std::string name(reinterpret_cast<const char*>(type), 4);
    if (!sawHeader && name != "IHDR") return "cannot be read: it does not begin with its header";
    if (name == "IHDR") {
      if (length != 13) return "cannot be read: its header is damaged";
      header = {Big32(data), Big32(data + 4), data[8], data[9], data[12]};
      if (header.width == 0 || header.height == 0 || !header.Valid() || data[10] != 0 || data[11] != 0 ||
          header.interlace > 1)
        return "cannot be read: its header is damaged";
      // Must come before the rows are inflated, as the sides decide how much memory that takes.
      if (header.width > kMaxPictureSide || header.height > kMaxPictureSide)
        return "is " + std::to_string(header.width) + "x" + std::to_string(header.height) + " pixels, more than " +
               std::to_string(kMaxPictureSide) + " a side";
      sawHeader = true;
    } else if (name == "IDAT") {
      // The IDAT chunks are pieces of one zlib stream, cut anywhere, so they are joined before
      // inflating.
      compressed.insert(compressed.end(), data, data + length);
    } else if (name == "IEND") {
      sawEnd = true;
    }
    at += 12 + length;
  }
  std::vector<uint8_t> rows;
  if (compressed.empty() || !InflatesTo(compressed, header.ImageBytes(), rows))
    return "cannot be read: its pixels are damaged";
  // Each row starts with its filter, 0 to 4 (only the non-interlaced rows are
  // found this simply; an interlaced file's passes were counted above).
  if (!header.interlace) {
    // Divides evenly, because without interlacing ImageBytes is the height times one row's bytes.
    const uint64_t row = header.ImageBytes() / header.height;
    for (uint64_t y = 0; y < header.height; ++y)
      if (rows[static_cast<size_t>(y * row)] > 4) return "cannot be read: its pixels are damaged";
  }
  return std::nullopt;
}

}  // namespace runner
