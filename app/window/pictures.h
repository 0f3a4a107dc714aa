#pragma once
// Pictures from the content folder as OpenGL textures: a material's texture
// NAME from textures/NAME.png, an image's sprite NAME from sprites/NAME.png.
// - A file is read (with SDL2_image) the first time its name is asked for;
//   a name without a good file (missing, not a PNG, more than 4096 pixels a
//   side, damaged, no regular file or larger than platform::kPictureLimit:
//   picture_file.h) is remembered as none, said once on the error stream,
//   and its box or image is drawn in plain colour. (`play` refuses a
//   picture folder holding something that is no regular file before the
//   window opens.)
// - White() is a 1x1 white texture, what plain colour is drawn with.
// Needs a current OpenGL context for its whole life.

#include <filesystem>
#include <map>
#include <string>

namespace window {

class Pictures {
 public:
  explicit Pictures(std::filesystem::path contentFolder);
  ~Pictures();
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;

  // 0 when there is no such file.
  unsigned Texture(const std::string& name) { return Find("textures", name); }
  unsigned Sprite(const std::string& name) { return Find("sprites", name); }
  unsigned White() const { return white_; }

 private:
  unsigned Find(const std::string& folder, const std::string& name);
  unsigned Load(const std::filesystem::path& file) const;

  std::filesystem::path content_;
  std::map<std::string, unsigned> loaded_;  // "folder/name" -> texture, 0 for none
  unsigned white_ = 0;
};

// Uploads 8-bit RGBA pixels, top row first, `pitch` bytes a row, as a
// texture that repeats (for scrolling textures) with linear filtering.
unsigned UploadRgba(const void* pixels, int width, int height, int pitch);

}  // namespace window
