/*
 * Tries the candidate folders in turn and takes the first that holds game.json. Filesystem errors
 * count as not found instead of throwing.
 */
#include "install_paths.h"

#include <system_error>

namespace runner {
namespace {

bool HoldsContent(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_regular_file(folder / "game.json", error);
}

}  // namespace

std::filesystem::path FindContent(const std::filesystem::path& binary, const std::filesystem::path& workingFolder) {
  const std::filesystem::path binaryFolder = binary.parent_path();
  if (!binaryFolder.empty()) {
    // Normalised as text only: /usr/bin/../share/kerbside becomes /usr/share/kerbside.
    const std::filesystem::path installed = (binaryFolder / kInstalledContent).lexically_normal();
    if (HoldsContent(installed)) return installed;
  }
  const std::filesystem::path here = "content";
  if (HoldsContent(workingFolder / here)) return here;
  if (!binaryFolder.empty()) {
    const std::filesystem::path checkout = (binaryFolder / "../../content").lexically_normal();
    if (HoldsContent(checkout)) return checkout;
  }
  return here;
}

std::filesystem::path DefaultContent() {
  std::error_code unread, unknown;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", unread);
  const std::filesystem::path working = std::filesystem::current_path(unknown);
  // When the link cannot be read, the empty path makes FindContent skip both folders that are
  // relative to the binary, leaving only the working folder's content/ to try.
  return FindContent(unread ? std::filesystem::path() : binary, unknown ? std::filesystem::path(".") : working);
}

}  // namespace runner
