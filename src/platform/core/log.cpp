/*
 * Sends each log line to standard error and to the captures registered at that moment. A capture
 * registers itself on construction and removes itself on destruction, under the same mutex that
 * Write holds while delivering. Each capture guards its own lines with a second mutex.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <iostream>

namespace platform {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.echo) std::cerr << '[' << ToString(level) << "] " << text << '\n';
  // Locks are taken in the order log state, then capture. Code holding a capture's mutex must not
  // log, or it could deadlock.
  for (LogCapture* capture : state.captures) capture->Append(level, text);
}

void Log::SetEcho(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

LogCapture::LogCapture() {
  std::lock_guard lock(State().mutex);
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  // Waits for a Write in progress, so no line is appended to a capture that is being destroyed.
  std::lock_guard lock(State().mutex);
  auto& captures = State().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

void LogCapture::Append(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
  // Returns a copy, so the caller can read it while other threads keep logging.
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace platform
