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

#include <atomic>
#include <memory>
#include <string>

#include "platform/core/routine.h"

namespace platform {

class HttpWorker;

class HttpRequest {
 public:
  static std::shared_ptr<HttpRequest> Get(std::string url, double timeoutSeconds = 10);

  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Empty on success, otherwise a readable reason.
  const std::string& Error() const;
  long Status() const;
  const std::string& Body() const;

  const std::string& url() const { return url_; }
  double timeoutSeconds() const { return timeoutSeconds_; }

  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

 private:
  friend class HttpWorker;
  HttpRequest(std::string url, double timeoutSeconds);
  void Finish(long status, std::string body, std::string error);

  const std::string url_;
  const double timeoutSeconds_;
  long status_ = 0;
  std::string body_;
  std::string error_;
  std::atomic<bool> done_{false};
};

// A waiting routine awaits a request with `co_await WaitForRequest(request)`;
// the routine resumes in the first frame after the answer (or error) came.
inline detail::WaitAwaiter WaitForRequest(std::shared_ptr<HttpRequest> request) {
  return WaitUntil([request = std::move(request)] { return !request || request->Done(); });
}

}  // namespace platform
