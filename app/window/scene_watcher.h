#pragma once
// Watches the scene files of the content's listed scenes while
// `play --watch` runs, by their modification times, looked at every
// kPollSeconds of real time. A file that appears, goes or gets another
// time counts as changed.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/scene_file.h"

namespace window {

class SceneWatcher {
 public:
  static constexpr double kPollSeconds = 0.25;

  // Reads the listed scenes from the content's game.json (throws
  // platform::ContentError as loading the content does) and their times now.
  explicit SceneWatcher(const std::filesystem::path& contentFolder);

  // Moves the watcher on by `realDt`; when it is time to look, the scenes
  // whose files changed since the last look, in the list's order.
  std::vector<std::string> Changed(double realDt);
  const platform::GameContent& content() const { return content_; }

 private:
  using Stamp = std::optional<std::filesystem::file_time_type>;
  static Stamp StampOf(const std::filesystem::path& file);

  platform::GameContent content_;
  std::map<std::string, Stamp> stamps_;
  double sinceLook_ = 0;
};

}  // namespace window
