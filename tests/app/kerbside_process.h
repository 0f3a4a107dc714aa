#pragma once
// The kerbside program started as a user starts it, its output in files of
// the test's folder: the exit code and what it printed on stdout and stderr.
// A run that does not end within its time is killed and says so.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace runner_testing {

struct Outcome {
  int exitCode = -1;
  bool hung = false;
  std::string out, err;
  std::string FirstErrLine() const { return err.substr(0, err.find('\n')); }
  std::string SecondErrLine() const {
    const size_t first = err.find('\n');
    return first == std::string::npos ? "" : err.substr(first + 1, err.find('\n', first + 1) - first - 1);
  }
};

inline std::string Slurp(const std::filesystem::path& file) {
  std::ostringstream text;
  text << std::ifstream(file, std::ios::binary).rdbuf();
  return text.str();
}

// Runs KB_KERBSIDE with `words`, in an environment that `keep` filters
// (every variable by default), for at most `longest`.
inline Outcome RunKerbside(std::vector<std::string> words, const std::filesystem::path& folder,
                           const std::function<bool(const char*)>& keep = {},
                           std::chrono::seconds longest = std::chrono::seconds(60)) {
  words.insert(words.begin(), KB_KERBSIDE);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (char** variable = environ; *variable; ++variable)
    if (!keep || keep(*variable)) env.push_back(*variable);
  env.push_back(nullptr);

  const std::string outFile = (folder / "stdout").string(), errFile = (folder / "stderr").string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  Outcome outcome;
  if (posix_spawn(&child, argv[0], &files, nullptr, argv.data(), env.data()) == 0) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + longest;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (ended == 0) {
      outcome.hung = true;
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&files);
  outcome.out = Slurp(outFile);
  outcome.err = Slurp(errFile);
  return outcome;
}

}  // namespace runner_testing
