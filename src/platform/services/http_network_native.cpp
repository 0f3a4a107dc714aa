/*
 * Runs HTTP transfers with libcurl's multi interface on one worker thread. Submit queues a request
 * under a lock and wakes the worker, whose loop takes the queue, starts a Transfer for each
 * request, drives them together and finishes those that are done. A Transfer owns its easy handle
 * and the buffers curl writes into, and stays in the active map while curl uses it. At shutdown
 * the worker abandons what is active, and the destructor ends what was still queued.
 */
#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/services/http_network.h"

namespace platform {
namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr long kMaxRedirects = 10;
// How long the worker sleeps with nothing to do; a new request wakes it early.
constexpr int kIdleWaitMs = 1000;

long ToMilliseconds(double seconds) {
  return seconds > 0 ? std::max(1L, std::lround(seconds * 1000)) : 0;
}

// Owns the curl multi handle and the thread that drives it. Everything but
// Submit and the destructor runs on the worker thread.
class HttpWorker {
 public:
  static HttpWorker& Instance() {
    static HttpWorker worker;
    return worker;
  }

  void Submit(std::shared_ptr<HttpRequest> request) {
    if (multi_ == nullptr) {
      HttpNetwork::Finish(*request, 0, {}, "HTTP is not available: the transfer library failed to start");
      return;
    }
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(request));
    }
    // A wakeup sent while the worker is not yet polling makes its next poll return at once, so a
    // request queued just after the swap in Run does not wait out the idle time.
    curl_multi_wakeup(multi_);
  }

  ~HttpWorker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    if (thread_.joinable()) {
      curl_multi_wakeup(multi_);
      thread_.join();
    }
    // The worker has been joined, so the queue is read without the lock. It holds requests that
    // arrived after the worker's last swap.
    for (auto& request : incoming_) HttpNetwork::Finish(*request, 0, {}, kShutDown);
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
  }

  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

 private:
  static constexpr const char* kShutDown = "the process shut down before the request finished";

  struct Transfer {
    explicit Transfer(std::shared_ptr<HttpRequest> r) : request(std::move(r)), easy(curl_easy_init()) {}
    ~Transfer() { curl_easy_cleanup(easy); }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    std::shared_ptr<HttpRequest> request;
    CURL* easy;
    std::string body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
  };

  // Taking less than was handed over makes the transfer library stop the
  // transfer with a write error.
  static size_t AppendToBody(char* data, size_t size, size_t count, void* to) {
    auto& transfer = *static_cast<Transfer*>(to);
    const size_t bytes = size * count;
    const size_t cap = transfer.request->maxBodyBytes();
    // The body never exceeds the cap, so the subtraction cannot wrap, whereas adding the sizes
    // might overflow. With a cap of 10 and 8 bytes held, a chunk of 2 fits and a chunk of 3 ends
    // the transfer.
    if (cap > 0 && bytes > cap - transfer.body.size()) {
      transfer.tooLarge = true;
      return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
  }

  HttpWorker() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) multi_ = curl_multi_init();
    // Started last, once the multi handle exists and the members are initialized, because Run uses
    // them immediately.
    if (multi_ != nullptr) thread_ = std::thread([this] { Run(); });
  }

  void Run() {
    while (true) {
      std::vector<std::shared_ptr<HttpRequest>> arrived;
      {
        std::lock_guard lock(mutex_);
        // Stopping is checked before the swap, so requests queued by then stay in `incoming_` for
        // the destructor to finish.
        if (stopping_) break;
        arrived.swap(incoming_);
      }
      for (auto& request : arrived) Start(std::move(request));
      int running = 0;
      curl_multi_perform(multi_, &running);
      FinishCompleted();
      curl_multi_poll(multi_, nullptr, 0, kIdleWaitMs, nullptr);
    }
    AbandonActive();
  }

  // Each way out either finishes the request with an error or leaves the transfer in `active_`. On
  // failure the local pointer frees the easy handle.
  void Start(std::shared_ptr<HttpRequest> request) {
    auto transfer = std::make_unique<Transfer>(std::move(request));
    CURL* easy = transfer->easy;
    if (easy == nullptr) {
      HttpNetwork::Finish(*transfer->request, 0, {}, "cannot start a transfer");
      return;
    }
    const bool configured = Configure(*transfer) == CURLE_OK;
    if (!configured || curl_multi_add_handle(multi_, easy) != CURLM_OK) {
      HttpNetwork::Finish(*transfer->request, 0, {}, configured ? "cannot start a transfer" : transfer->error);
      return;
    }
    active_.emplace(easy, std::move(transfer));
  }

  // Curl keeps pointers to the transfer and its error buffer, so the Transfer must stay at one
  // address; the map therefore holds it by pointer. The returned code covers the address and the
  // two scheme limits, without which Start does not run the transfer.
  static CURLcode Configure(Transfer& transfer) {
    CURL* easy = transfer.easy;
    const HttpRequest& request = *transfer.request;
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
    CURLcode code = curl_easy_setopt(easy, CURLOPT_URL, request.url().c_str());
    if (code == CURLE_OK) code = curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    if (code == CURLE_OK) code = curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    // Setting an option may fail without filling the error buffer, so the code's general text
    // stands in.
    if (code != CURLE_OK && transfer.error[0] == '\0') {
      snprintf(transfer.error, sizeof transfer.error, "%s", curl_easy_strerror(code));
    }
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps curl from using signals for timeouts, which is unsafe in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ToMilliseconds(request.timeoutSeconds()));
    curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    // A declared length over the cap ends the transfer before its body comes.
    if (request.maxBodyBytes() > 0) {
      // The cap is a size_t and curl takes a signed offset, so a cap beyond the offset's range is
      // lowered to its maximum instead of turning negative.
      const curl_off_t cap = static_cast<curl_off_t>(std::min<size_t>(request.maxBodyBytes(), std::numeric_limits<curl_off_t>::max()));
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, cap);
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendToBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    return code;
  }

  void FinishCompleted() {
    int pending = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &pending)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The message is gone once its handle leaves the multi handle.
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      // The extracted node keeps the transfer alive until the end of this pass, so its easy handle
      // leaves the multi handle before it is cleaned up, and Complete can still read from it.
      auto node = active_.extract(easy);
      curl_multi_remove_handle(multi_, easy);
      if (node) Complete(*node.mapped(), result);
    }
  }

  static void Complete(Transfer& transfer, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    // Checked first because a body cut off by AppendToBody also reports a write error, which would
    // hide the real reason. The size error covers a length declared over the cap.
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      transfer.body.clear();
      error = HttpRequest::kTooLarge;
    } else if (result != CURLE_OK) {
      error = transfer.error[0] != '\0' ? transfer.error : curl_easy_strerror(result);
    } else if (status >= 400) {
      // The transfer itself succeeded here, so the server's body is passed on along with the
      // error.
      error = "HTTP " + std::to_string(status);
    }
    HttpNetwork::Finish(*transfer.request, status, std::move(transfer.body), std::move(error));
  }

  void AbandonActive() {
    for (auto& [easy, transfer] : active_) {
      // Handles are detached before clear() destroys the transfers and cleans them up.
      curl_multi_remove_handle(multi_, easy);
      HttpNetwork::Finish(*transfer->request, 0, {}, kShutDown);
    }
    active_.clear();
  }

  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<std::shared_ptr<HttpRequest>> incoming_;  // guarded by mutex_
  bool stopping_ = false;                                // guarded by mutex_
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active_;  // worker thread only
  std::thread thread_;
};

}  // namespace

void HttpNetwork::Submit(std::shared_ptr<HttpRequest> request) { HttpWorker::Instance().Submit(std::move(request)); }

}  // namespace platform
