#pragma once
// HTTP GET requests, carried out off the main thread.
//
// - Requests run on one long-lived worker thread that drives all transfers at
//   once, so a slow server does not hold up the others. The worker starts with
//   the first request and stops at process exit; a request still running then
//   ends with an error.
// - Only http and https are spoken, redirects included (at most 10). Any other
//   scheme ends the request with an error.
// - Done() is safe to poll from any thread. The result is published with
//   release/acquire ordering: once Done() has returned true, Error(), Status()
//   and Body() are complete and no longer change. Before that they read as
//   empty and 0.
// - An HTTP status of 400 or more counts as an error ("HTTP 404"); Status()
//   and Body() still hold what the server sent.
// - The timeout covers the whole request; zero or less means no limit.
// - A response body is at most `maxBodyBytes` long (1 MiB unless the caller
//   asks for another cap; zero means no cap). A longer one ends the request
//   with the error "response too large", an empty body and the status the
//   server sent; it is cut off as soon as it is known to be too long, so no
//   more than the cap is ever held.
// - Bodies arrive as the server sent them: no compression is asked for and
//   none is undone, so a small compressed answer can never inflate past the
//   cap.
// - Answers without the network (tests, the headless runner): after
//   SetAnswers(AlwaysSucceed) every request made from then on succeeds with
//   status 200 and an empty body, after SetAnswers(AlwaysFail) it ends with
//   the error "network error" and status 0; either way nothing is sent, and
//   the answer is there when Get returns, so it has arrived before the next
//   frame and a routine waiting for it resumes in that frame at the latest.
//   SetAnswers(RealNetwork), the default, goes back to the network. The
//   choice may be changed from any thread; requests already under way keep
//   going to the network.
// - Held answers (a host that records or replays what the game was told):
//   after HoldAnswers(true) every request made joins the held requests,
//   oldest first. Its answer comes as usual (from the network or without
//   it) but the request does not show as done until the host lets it:
//   ReleaseNextAnswer shows the oldest held request's answer once it has
//   come, so answers are released in the order the requests were made
//   (one still on the network holds back those after it), and the host
//   does so between two frames, which fixes the frame that sees it.
//   AnswerOldestHeld gives the oldest held request an answer of the host's
//   own at once, success (status 200, empty body) or the error "network
//   error"; whatever answer it had or would still get is dropped.
//   HoldAnswers(false) lets every held request go: those with an answer
//   show it now, the others when it comes. The host calls these from one
//   thread; requests may be made from any.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/routine.h"

namespace platform {

class HttpNetwork;

enum class HttpAnswers { RealNetwork, AlwaysSucceed, AlwaysFail };

class HttpRequest {
 public:
  static constexpr const char* kNetworkError = "network error";
  static constexpr const char* kTooLarge = "response too large";
  static constexpr size_t kDefaultMaxBodyBytes = size_t{1} << 20;

  static std::shared_ptr<HttpRequest> Get(std::string url, double timeoutSeconds = 10,
                                          size_t maxBodyBytes = kDefaultMaxBodyBytes);

  static void SetAnswers(HttpAnswers answers) { answers_.store(answers, std::memory_order_relaxed); }
  static HttpAnswers answers() { return answers_.load(std::memory_order_relaxed); }

  static void HoldAnswers(bool held);
  // The oldest held request, now done, once its answer has come; otherwise
  // null, and nothing changes.
  static std::shared_ptr<HttpRequest> ReleaseNextAnswer();
  // False when no request is held.
  static bool AnswerOldestHeld(bool succeeded);

  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Empty on success, otherwise a readable reason.
  const std::string& Error() const;
  long Status() const;
  const std::string& Body() const;

  const std::string& url() const { return url_; }
  double timeoutSeconds() const { return timeoutSeconds_; }
  size_t maxBodyBytes() const { return maxBodyBytes_; }

  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

 private:
  friend class HttpNetwork;
  HttpRequest(std::string url, double timeoutSeconds, size_t maxBodyBytes);
  void Finish(long status, std::string body, std::string error);
  void Show();

  static inline std::atomic<HttpAnswers> answers_{HttpAnswers::RealNetwork};

  const std::string url_;
  const double timeoutSeconds_;
  const size_t maxBodyBytes_;
  long status_ = 0;
  std::string body_;
  std::string error_;
  bool held_ = false;      // guarded by the held requests' lock
  bool answered_ = false;  // guarded by the held requests' lock
  std::atomic<bool> done_{false};
};

// A waiting routine awaits a request with `co_await WaitForRequest(request)`;
// the routine resumes in the first frame after the answer (or error) came.
inline detail::ConditionAwaiter WaitForRequest(std::shared_ptr<HttpRequest> request) {
  return WaitUntil([request = std::move(request)] { return !request || request->Done(); });
}

}  // namespace platform
