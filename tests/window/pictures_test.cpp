// In play a picture that cannot be drawn is plain colour, said once for its
// name: the game goes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "screenshot.h"
#include "window/frontend.h"
#include "window/pictures.h"

namespace {

namespace fs = std::filesystem;

// Whatever is written to std::cerr while it lives.
class ErrorStream {
 public:
  // Swaps the buffer of std::cerr and keeps the one it had. This relies on text_ being declared
  // before old_, so that it is already constructed here.
  ErrorStream() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
  // The old buffer goes back before text_ is destroyed; otherwise std::cerr would be left writing
  // to a dead buffer.
  ~ErrorStream() { std::cerr.rdbuf(old_); }
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* old_;
};

TEST(Pictures, AMissingOrBrokenPictureIsPlainColourAndSaidOnceForItsName) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
  const fs::path content = fs::temp_directory_path() / ("kerbside-pictures-" + std::to_string(::getpid()));
  fs::remove_all(content);
  fs::create_directories(content / "sprites");
  // Twelve bytes are 2 x 2 pixels of three channels, all at 255.
  runner::WritePng(2, 2, std::vector<uint8_t>(12, 255), content / "sprites" / "good.png");
  std::ofstream(content / "sprites" / "broken.png") << "not a picture";

  window::Frontend frontend({320, 180}, content);  // its window gives the pictures an OpenGL context
  window::Pictures pictures(content);
  // Capture starts only now, so nothing the window or the pictures write while being set up enters
  // the count below.
  ErrorStream err;
  EXPECT_NE(pictures.Sprite("good"), 0u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pictures.Sprite("missing"), 0u);
    EXPECT_EQ(pictures.Sprite("broken"), 0u);
    EXPECT_EQ(pictures.Texture("missing"), 0u);
  }
  const std::string said = err.text();
  // Nine failing requests, three in each round, leave three lines: one each for sprites/missing,
  // sprites/broken and textures/missing. The same name under sprites and textures counts as two
  // pictures.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 3) << said;
  EXPECT_NE(said.find("the picture sprites/missing: " + (content / "sprites" / "missing.png").string() + " is missing"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("sprites/broken.png is not a PNG file; it is drawn in plain colour"), std::string::npos) << said;
  EXPECT_NE(said.find("the picture textures/missing"), std::string::npos) << said;
  fs::remove_all(content);
}

}  // namespace
