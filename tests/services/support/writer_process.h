#pragma once
// Runs the store writer program (support/prefs_writer.cpp) in a child process
// and reads what it prints, line by line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The writer's exit code for a step whose setup this machine does not allow.
constexpr int kWriterCannot = 77;

class WriterProcess {
 public:
  explicit WriterProcess(const std::vector<std::string>& steps) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe: " << std::strerror(errno);
      return;
    }
    output_ = ends[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    std::vector<std::string> args = {KB_PREFS_WRITER};
    args.insert(args.end(), steps.begin(), steps.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, KB_PREFS_WRITER, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << KB_PREFS_WRITER << ": " << std::strerror(spawned);
      pid_ = -1;
    }
  }

  ~WriterProcess() {
    if (pid_ > 0) Kill();
    if (output_ >= 0) close(output_);
  }

  WriterProcess(const WriterProcess&) = delete;
  WriterProcess& operator=(const WriterProcess&) = delete;

  void Kill() {
    kill(pid_, SIGKILL);
    Wait();
  }

  // Reaps the child; its exit code, or -1 when a signal ended it.
  int Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The next line the child prints; nothing once its output has ended.
  std::optional<std::string> NextLine() {
    size_t end;
    while ((end = pending_.find('\n')) == std::string::npos) {
      char buffer[4096];
      const ssize_t got = output_ >= 0 ? read(output_, buffer, sizeof buffer) : 0;
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return std::nullopt;
      pending_.append(buffer, static_cast<size_t>(got));
    }
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    return line;
  }

  // Every line the child prints from now to the end of its output.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    while (std::optional<std::string> line = NextLine()) lines.push_back(std::move(*line));
    return lines;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string pending_;
};

struct WriterRun {
  int exitCode;
  std::vector<std::string> lines;
};

inline WriterRun RunWriter(const std::vector<std::string>& steps) {
  WriterProcess writer(steps);
  std::vector<std::string> lines = writer.Lines();
  return {writer.Wait(), std::move(lines)};
}

}  // namespace testing_support
