/*
 * Reads a whole file into a string, or throws a FileRefused carrying the caller's name for it.
 * ReadBoundedFile checks the path first, then opens it and puts the open descriptor through the
 * same CheckStatus before reading a byte. The read loop enforces the limit once more, because the
 * size can still change after both checks.
 */
#include "platform/data/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

[[noreturn]] void Refuse(const std::string& shown, const std::string& reason) {
  throw FileRefused(shown + ": " + reason);
}

std::string Reason(int error) { return std::strerror(error); }

void CheckStatus(const struct stat& status, const FileLimit& limit, const std::string& shown) {
  if (!S_ISREG(status.st_mode)) Refuse(shown, "is " + KindOf(status.st_mode) + ", not a file");
  const auto size = static_cast<uint64_t>(status.st_size);
  if (size > limit.mostBytes)
    Refuse(shown, "is " + SizeText(size) + "; " + limit.kind + " is at most " + SizeText(limit.mostBytes));
}

// Closes the descriptor when leaving scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string SizeText(uint64_t bytes) {
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kMiB) {
    // Tenths are cut, not rounded: 1,572,864 bytes give 15 and read "1.5 MiB", while one byte over
    // 64 MiB gives 640 and reads "64.0 MiB".
    const uint64_t tenths = bytes * 10 / kMiB;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
  }
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

void CheckBoundedFile(const std::filesystem::path& file, const FileLimit& limit, const std::string& shown,
                      bool mayBeMissing) {
  struct stat status{};
  if (::stat(file.c_str(), &status) != 0) {
    // Only absence is forgiven; a path that fails for another reason, such as permissions, is
    // still refused.
    if (mayBeMissing && errno == ENOENT) return;
    Refuse(shown, errno == ENOENT ? "no such file" : "cannot be read (" + Reason(errno) + ")");
  }
  CheckStatus(status, limit, shown);
}

std::string ReadBoundedFile(const std::filesystem::path& file, const FileLimit& limit, const std::string& shown) {
  // Looked at before it is opened: opening a pipe would wait for a writer.
  CheckBoundedFile(file, limit, shown);
  // Should a pipe have taken the file's place since the check, O_NONBLOCK lets the open return at
  // once, and the check below refuses it.
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) Refuse(shown, "cannot be read (" + Reason(errno) + ")");
  // What was opened may not be what was looked at.
  struct stat status{};
  if (::fstat(fd.get(), &status) != 0) Refuse(shown, "cannot be read (" + Reason(errno) + ")");
  CheckStatus(status, limit, shown);

  std::string text;
  // The reported size is only a first guess; the loop grows or trims it.
  text.resize(static_cast<size_t>(status.st_size));
  size_t got = 0;
  while (true) {
    if (got == text.size()) {
      // One byte past the limit tells a file that grew beyond it.
      if (text.size() > limit.mostBytes) break;
      // A full buffer must grow before the next read, since asking for zero bytes returns 0 and
      // would pass for the end of the file. A file exactly at the limit gets one spare byte, reads
      // 0 and is accepted.
      text.resize(std::min<uint64_t>(text.size() + 64 * 1024, limit.mostBytes + 1));
    }
    const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Refuse(shown, "cannot be read (" + Reason(errno) + ")");
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > limit.mostBytes)
    Refuse(shown, "grew past " + SizeText(limit.mostBytes) + " while it was read; " + limit.kind + " is at most " +
                      SizeText(limit.mostBytes));
  // Drops the spare room the last read left unfilled.
  text.resize(got);
  return text;
}

}  // namespace platform
