#pragma once
// The engine's log: information, warning, error and exception lines.
// Lines go to standard error (unless muted) and to every installed sink, so
// tests and the headless runner can read what was written. Main-thread use is
// the rule, but writing is guarded by a mutex so that worker threads may log.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogLine {
  LogLevel level;
  std::string text;
};

std::string_view ToString(LogLevel level);

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Exception(std::string_view text) { Write(LogLevel::Exception, text); }
  static void Write(LogLevel level, std::string_view text);

  // Standard error output can be silenced (tests); sinks still receive lines.
  static void SetEcho(bool echo);
};

// Collects every line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(std::string_view fragment) const;
  size_t Count(LogLevel level) const;
  void Clear();

 private:
  friend class Log;
  void Append(LogLevel level, std::string_view text);
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace platform
