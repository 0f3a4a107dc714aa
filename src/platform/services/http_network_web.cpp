// The browser's network: each request is one fetch of the page, answered on
// the page's main loop. The browser follows redirects and keeps the page to
// what its origin may ask for: a request another site does not allow (CORS)
// ends with the network error, as no answer at all would.

#include <emscripten/fetch.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/services/http_network.h"

namespace platform {
namespace {

// The request a fetch answers, until it ends.
struct InFlight {
  std::shared_ptr<HttpRequest> request;
};

std::shared_ptr<HttpRequest> Take(emscripten_fetch_t* fetch) {
  std::unique_ptr<InFlight> inFlight(static_cast<InFlight*>(fetch->userData));
  return std::move(inFlight->request);
}

void Answered(emscripten_fetch_t* fetch) {
  const std::shared_ptr<HttpRequest> request = Take(fetch);
  const long status = fetch->status;
  const size_t cap = request->maxBodyBytes();
  const size_t length = static_cast<size_t>(fetch->numBytes);
  std::string error;
  std::string body;
  if (cap > 0 && length > cap) error = HttpRequest::kTooLarge;
  else body.assign(fetch->data, length);
  if (error.empty() && status >= 400) error = "HTTP " + std::to_string(status);
  emscripten_fetch_close(fetch);
  HttpNetwork::Finish(*request, status, std::move(body), std::move(error));
}

void Failed(emscripten_fetch_t* fetch) {
  const std::shared_ptr<HttpRequest> request = Take(fetch);
  const long status = fetch->status;
  std::string error = status >= 400 ? "HTTP " + std::to_string(status)
                      : fetch->statusText[0] != '\0' ? std::string(fetch->statusText)
                                                     : std::string(HttpRequest::kNetworkError);
  emscripten_fetch_close(fetch);
  HttpNetwork::Finish(*request, status, {}, std::move(error));
}

bool SpeaksHttp(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

void HttpNetwork::Submit(std::shared_ptr<HttpRequest> request) {
  if (!SpeaksHttp(request->url())) {
    Finish(*request, 0, {}, "only http and https addresses can be fetched");
    return;
  }
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "GET");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  const double timeout = request->timeoutSeconds();
  attributes.timeoutMSecs = timeout > 0 ? static_cast<unsigned long>(std::lround(timeout * 1000)) : 0;
  attributes.onsuccess = Answered;
  attributes.onerror = Failed;
  const std::string url = request->url();
  attributes.userData = new InFlight{std::move(request)};
  emscripten_fetch(&attributes, url.c_str());
}

}  // namespace platform
