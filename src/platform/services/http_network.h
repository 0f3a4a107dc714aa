#pragma once
// The network behind HttpRequest, one for each build: libcurl on a worker
// thread on the desktop, the browser's fetch in the browser. Submit hands a
// request over; the network ends it once with Finish, from any thread.

#include <memory>
#include <string>

#include "platform/services/http.h"

namespace platform {

class HttpNetwork {
 public:
  static void Submit(std::shared_ptr<HttpRequest> request);
  static void Finish(HttpRequest& request, long status, std::string body, std::string error) {
    request.Finish(status, std::move(body), std::move(error));
  }
};

}  // namespace platform
