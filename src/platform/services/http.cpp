/*
 * Carries a request from Get to its published answer, and lets a host hold answers back in
 * between. Get queues the request if answers are being held, then either finishes it on the spot
 * or submits it to the network. Finish stores the result, and Show makes it visible by setting the
 * done flag. One mutex guards the queue and the change from unanswered to answered to shown.
 */
#include "platform/services/http.h"

#include "platform/services/http_network.h"

#include <deque>
#include <mutex>
#include <utility>

namespace platform {
namespace {

// The accessors return references, so the empty text they give before the answer shows has to
// outlive the call.
const std::string& Nothing() {
  static const std::string nothing;
  return nothing;
}

// The requests whose answers the host holds, oldest first.
struct HeldRequests {
  std::mutex mutex;
  bool holding = false;
  std::deque<std::shared_ptr<HttpRequest>> requests;
};

// Made by the first request, before the worker that finishes requests, so
// that it outlives it.
HeldRequests& Held() {
  static HeldRequests held;
  return held;
}

}  // namespace

HttpRequest::HttpRequest(std::string url, double timeoutSeconds, size_t maxBodyBytes)
    : url_(std::move(url)), timeoutSeconds_(timeoutSeconds), maxBodyBytes_(maxBodyBytes) {}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url, double timeoutSeconds, size_t maxBodyBytes) {
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url), timeoutSeconds, maxBodyBytes));
  {
    // The block ends before an answer is made because Finish locks the same non-recursive mutex.
    // Marking the request held before Submit keeps a quick worker from showing it early.
    HeldRequests& held = Held();
    std::lock_guard lock(held.mutex);
    if (held.holding) {
      request->held_ = true;
      held.requests.push_back(request);
    }
  }
  switch (answers()) {
    case HttpAnswers::AlwaysSucceed:
      request->Finish(200, {}, {});
      break;
    case HttpAnswers::AlwaysFail:
      request->Finish(0, {}, kNetworkError);
      break;
    case HttpAnswers::RealNetwork:
      HttpNetwork::Submit(request);
      break;
  }
  return request;
}

void HttpRequest::Finish(long status, std::string body, std::string error) {
  std::lock_guard lock(Held().mutex);
  // A request the host answered by hand keeps that answer.
  if (Done()) return;
  status_ = status;
  body_ = std::move(body);
  error_ = std::move(error);
  answered_ = true;
  // A held request keeps its result here unseen: Done() stays false until the host shows it.
  if (!held_) Show();
}

// Under the held requests' lock.
void HttpRequest::Show() {
  held_ = false;
  done_.store(true, std::memory_order_release);
}

void HttpRequest::HoldAnswers(bool held) {
  HeldRequests& requests = Held();
  std::lock_guard lock(requests.mutex);
  requests.holding = held;
  if (held) return;
  for (auto& request : requests.requests) {
    // An unanswered request only loses its mark, so its later Finish shows it directly.
    if (request->answered_) request->Show();
    else request->held_ = false;
  }
  requests.requests.clear();
}

std::shared_ptr<HttpRequest> HttpRequest::ReleaseNextAnswer() {
  HeldRequests& held = Held();
  std::lock_guard lock(held.mutex);
  if (held.requests.empty() || !held.requests.front()->answered_) return nullptr;
  std::shared_ptr<HttpRequest> request = std::move(held.requests.front());
  held.requests.pop_front();
  request->Show();
  return request;
}

bool HttpRequest::AnswerOldestHeld(bool succeeded) {
  HeldRequests& held = Held();
  std::lock_guard lock(held.mutex);
  if (held.requests.empty()) return false;
  std::shared_ptr<HttpRequest> request = std::move(held.requests.front());
  held.requests.pop_front();
  request->status_ = succeeded ? 200 : 0;
  request->body_.clear();
  request->error_ = succeeded ? "" : kNetworkError;
  request->answered_ = true;
  request->Show();
  return true;
}

const std::string& HttpRequest::Error() const { return Done() ? error_ : Nothing(); }

long HttpRequest::Status() const { return Done() ? status_ : 0; }

const std::string& HttpRequest::Body() const { return Done() ? body_ : Nothing(); }

}  // namespace platform
