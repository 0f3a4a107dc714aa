/*
 * Turns PNG files of the content folder into OpenGL textures and keeps them until the object goes.
 * A lookup asks the cache first; on a miss the file is checked, decoded through SDL surfaces and
 * uploaded, and the texture, or 0 for a failure, is stored under its folder and name. A stored
 * result is never looked at again, so a file mended later is not picked up.
 */
#include "window/pictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include "window/gl.h"

#include <cstdint>
#include <iostream>
#include <optional>

#include "picture_file.h"
#include "platform/data/bounded_file.h"

namespace window {

// The new texture stays bound to GL_TEXTURE_2D, and the caller must delete it.
unsigned UploadRgba(const void* pixels, int width, int height, int pitch) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // OpenGL counts a row in pixels: a pitch of 1024 bytes is 256 pixels. Without this, rows padded
  // at the end would come out skewed.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // This setting belongs to the context, so left as it is it would skew later uploads of tightly
  // packed rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Only level 0 is uploaded. OpenGL's default minifying filter wants mipmaps, without which the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return texture;
}

Pictures::Pictures(std::filesystem::path contentFolder) : content_(std::move(contentFolder)) {
  IMG_Init(IMG_INIT_PNG);
  const uint32_t white = 0xFFFFFFFFu;
  white_ = UploadRgba(&white, 1, 1, 4);
}

Pictures::~Pictures() {
  for (const auto& [name, texture] : loaded_)
    if (texture) glDeleteTextures(1, &texture);
  glDeleteTextures(1, &white_);
  IMG_Quit();
}

unsigned Pictures::Find(const std::string& folder, const std::string& name) {
  if (name.empty()) return 0;
  const std::string key = folder + "/" + name;
  auto it = loaded_.find(key);
  if (it != loaded_.end()) return it->second;
  const std::filesystem::path file = content_ / folder / (name + ".png");
  unsigned texture = 0;
  if (const std::optional<std::string> problem = runner::PictureFileProblem(file))
    std::cerr << "kerbside: the picture " << key << ": " << file.string() << " " << *problem
              << "; it is drawn in plain colour\n";
  else
    texture = Load(file);
  loaded_.emplace(key, texture);
  return texture;
}

unsigned Pictures::Load(const std::filesystem::path& file) const {
  // The stream below reads straight from this string without copying it, so it must live until the
  // decoding is done.
  const std::string bytes = platform::ReadBoundedFile(file, platform::kPictureLimit, file.string());
  SDL_Surface* read = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  if (!read) {
    std::cerr << "kerbside: cannot read " << file.string() << ": " << IMG_GetError() << "\n";
    return 0;
  }
  // RGBA32 means the bytes R, G, B, A in memory on any machine, which is what GL_RGBA with
  // GL_UNSIGNED_BYTE reads.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(read);
  if (!rgba) return 0;
  const unsigned texture = UploadRgba(rgba->pixels, rgba->w, rgba->h, rgba->pitch);
  SDL_FreeSurface(rgba);
  return texture;
}

}  // namespace window
