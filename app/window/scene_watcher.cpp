/*
 * Finds changed scene files by polling. The constructor notes a time for each listed scene; each
 * look compares the files with the notes and replaces those that differ, so one change is reported
 * once.
 */
#include "window/scene_watcher.h"

#include <system_error>

namespace window {

SceneWatcher::SceneWatcher(const std::filesystem::path& contentFolder)
    : content_(platform::GameContent::Load(contentFolder)) {
  for (const std::string& scene : content_.scenes) stamps_[scene] = StampOf(content_.SceneFile(scene));
}

std::vector<std::string> SceneWatcher::Changed(double realDt) {
  // Short frames add up: with calls of 0.1 s, the third one looks.
  sinceLook_ += realDt;
  if (sinceLook_ < kPollSeconds) return {};
  sinceLook_ = 0;
  std::vector<std::string> changed;
  for (const std::string& scene : content_.scenes) {
    const Stamp now = StampOf(content_.SceneFile(scene));
    if (now == stamps_[scene]) continue;
    stamps_[scene] = now;
    changed.push_back(scene);
  }
  return changed;
}

SceneWatcher::Stamp SceneWatcher::StampOf(const std::filesystem::path& file) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(file, error);
  // A missing file has an empty stamp, which differs from any time.
  if (error) return std::nullopt;
  return time;
}

}  // namespace window
