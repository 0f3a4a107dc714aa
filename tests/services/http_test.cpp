/*
 * Exercises platform::HttpRequest against sockets on the loopback interface. A test starts a
 * request with Get, polls Done, and then reads Error, Status and Body. TinyServer answers from a
 * thread of its own and logs what it received, while a bare LoopbackListener leaves a request
 * hanging until it times out or the socket closes. The later tests use two process-wide settings,
 * canned answers and the holding back of answers, which their fixtures reset so that nothing
 * carries over to the next test.
 */
#include "platform/services/http.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/behaviour.h"
#include "support/case_names.h"

namespace {

using platform::HttpAnswers;
using platform::HttpRequest;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// A listening socket on 127.0.0.1 with a port chosen by the system.
class LoopbackListener {
 public:
  LoopbackListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The kernel completes connections into this backlog without any accept, so a client of a bare
    // listener connects, sends its request and then waits.
    EXPECT_EQ(listen(fd_, 16), 0);
    socklen_t length = sizeof address;
    // The port was left at 0 for bind, which lets the system choose; this call overwrites
    // `address` with the chosen port, in network byte order.
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackListener() { Close(); }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // Resetting fd_ to -1 makes a second call harmless, as when the destructor follows an explicit
  // Close.
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd() const { return fd_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Answers each connection once: reads the request head, writes the response
// that `respond` gives for its path, and closes.
class TinyServer {
 public:
  using Responder = std::function<std::string(const std::string& path)>;

  // `respond` runs on the server's thread, so whatever it captures by reference has to outlive the
  // server.
  explicit TinyServer(Responder respond) : respond_(std::move(respond)), thread_([this] { Serve(); }) {}
  ~TinyServer() {
    shutdown(listener_.fd(), SHUT_RDWR);  // wakes the blocked accept
    // Has to finish before the members are destroyed: Serve still uses the listener, and a closed
    // descriptor number could be reused by another socket.
    thread_.join();
  }
  TinyServer(const TinyServer&) = delete;
  TinyServer& operator=(const TinyServer&) = delete;

  std::string Url(const std::string& path) const { return listener_.Url(path); }
  std::vector<std::string> RequestLines() const {
    // Serve appends from its own thread, hence the lock and the returned copy.
    std::lock_guard lock(mutex_);
    return requestLines_;
  }
  std::vector<std::string> RequestHeads() const {
    std::lock_guard lock(mutex_);
    return requestHeads_;
  }

  // Each line in `extraHeaders` must bring its own "\r\n", as in "Location: /new\r\n", because the
  // blank line that ends the head is appended directly after it.
  static std::string Response(const std::string& statusLine, const std::string& body,
                              const std::string& extraHeaders = "") {
    return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
  }
  // A body sent in pieces, with no length announced up front.
  static std::string ChunkedResponse(const std::string& body, size_t piece) {
    std::string response = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    // `piece` must be above 0 or the loop would not advance. A body of 40000 with pieces of 16384
    // gives chunks of 16384, 16384 and 7232 bytes, announced in hexadecimal as 4000, 4000 and
    // 1c40. An empty body yields just the closing zero chunk.
    for (size_t at = 0; at < body.size(); at += piece) {
      const std::string chunk = body.substr(at, piece);
      char size[32];
      snprintf(size, sizeof size, "%zx\r\n", chunk.size());
      response += size + chunk + "\r\n";
    }
    return response + "0\r\n\r\n";
  }

 private:
  void Serve() {
    while (true) {
      const int client = accept(listener_.fd(), nullptr, nullptr);
      // accept fails once the destructor has shut the listener down, which ends the thread.
      if (client < 0) return;
      Answer(client);
      close(client);
    }
  }

  void Answer(int client) {
    std::string head;
    char buffer[1024];
    // TCP may deliver the head in several parts, so they are collected until the blank line shows.
    // A client that closes or fails earlier is neither logged nor answered.
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      head.append(buffer, static_cast<size_t>(got));
    }
    const std::string requestLine = head.substr(0, head.find("\r\n"));
    {
      // Logged before the response is sent, so a test that has seen its request answered also
      // finds it in the lists. The block frees the lock before `respond_` runs.
      std::lock_guard lock(mutex_);
      requestLines_.push_back(requestLine);
      requestHeads_.push_back(head);
    }
    // For "GET /config?v=1 HTTP/1.1" the first space is at 3, so the path starts at 4; the next
    // space is at 15, which gives 11 characters, query included.
    const size_t pathStart = requestLine.find(' ') + 1;
    const std::string path = requestLine.substr(pathStart, requestLine.find(' ', pathStart) - pathStart);
    const std::string response = respond_(path);
    // A client may hang up early, for instance over the body cap; without MSG_NOSIGNAL the
    // resulting SIGPIPE would by default end the whole test process.
    send(client, response.data(), response.size(), MSG_NOSIGNAL);
  }

  LoopbackListener listener_;
  Responder respond_;
  mutable std::mutex mutex_;
  std::vector<std::string> requestLines_;
  std::vector<std::string> requestHeads_;
  // Declared last because members are initialised in this order: the thread enters Serve at once
  // and needs the listener, responder, mutex and lists ready.
  std::thread thread_;
};

// Polls like the game's main loop does, but gives up after a generous limit.
bool WaitUntilDone(const HttpRequest& request) {
  // Only a safety limit: a request that is already done returns true without a sleep, and a stuck
  // one fails the test instead of hanging it.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!request.Done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

struct StatusCase {
  const char* name;
  std::string statusLine;
  std::string body;
  long status;
  // Empty for the 2xx rows, otherwise "HTTP " and the status. The body is expected in both cases,
  // so an error page stays readable.
  std::string error;
};

class HttpStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(HttpStatus, GivesStatusBodyAndError) {
  const StatusCase& expected = GetParam();
  TinyServer server([&](const std::string&) { return TinyServer::Response(expected.statusLine, expected.body); });

  auto request = HttpRequest::Get(server.Url("/config?v=1"));
  ASSERT_TRUE(WaitUntilDone(*request));

  EXPECT_EQ(request->Error(), expected.error);
  EXPECT_EQ(request->Status(), expected.status);
  EXPECT_EQ(request->Body(), expected.body);
  // One element means that the request was sent once, with its query intact.
  EXPECT_THAT(server.RequestLines(), ::testing::ElementsAre("GET /config?v=1 HTTP/1.1"));
}

INSTANTIATE_TEST_SUITE_P(Responses, HttpStatus,
                         ::testing::Values(StatusCase{"Ok", "200 OK", "hello body", 200, ""},
                                           StatusCase{"OkWithALargeBody", "200 OK", std::string(300000, 'z'), 200, ""},
                                           StatusCase{"NoContent", "204 No Content", "", 204, ""},
                                           StatusCase{"NotFound", "404 Not Found", "no such page", 404, "HTTP 404"},
                                           StatusCase{"Unavailable", "503 Service Unavailable", "later", 503,
                                                      "HTTP 503"}),
                         testing_support::ByName());

TEST(HttpRequest, FollowsRedirects) {
  // The response closes its connection, so the client comes back on a new one, which Serve accepts
  // next. Status and body must then be those of the last response, 200 and not 302.
  TinyServer server([&](const std::string& path) {
    if (path == "/old") return TinyServer::Response("302 Found", "", "Location: /new\r\n");
    return TinyServer::Response("200 OK", "moved here");
  });

  auto request = HttpRequest::Get(server.Url("/old"));
  ASSERT_TRUE(WaitUntilDone(*request));

  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(request->Body(), "moved here");
  EXPECT_THAT(server.RequestLines(), ::testing::ElementsAre("GET /old HTTP/1.1", "GET /new HTTP/1.1"));
}

TEST(HttpRequest, RefusesARedirectToAFile) {
  // The first address is plain http and acceptable, so it is the redirect's target whose scheme
  // has to be refused as well.
  TinyServer server([](const std::string&) {
    return TinyServer::Response("302 Found", "", "Location: file:///etc/hostname\r\n");
  });

  auto request = HttpRequest::Get(server.Url("/old"));
  ASSERT_TRUE(WaitUntilDone(*request));

  EXPECT_NE(request->Error(), "");
  EXPECT_EQ(request->Body(), "");
}

class HttpRefusedScheme : public ::testing::TestWithParam<std::string> {};

TEST_P(HttpRefusedScheme, EndsWithAnError) {
  auto request = HttpRequest::Get(GetParam());
  ASSERT_TRUE(WaitUntilDone(*request));
  EXPECT_NE(request->Error(), "");
  // Zero stands for no HTTP response at all.
  EXPECT_EQ(request->Status(), 0);
  EXPECT_EQ(request->Body(), "");
}

INSTANTIATE_TEST_SUITE_P(Schemes, HttpRefusedScheme,
                         ::testing::Values("file:///etc/hostname", "FILE:///etc/hostname", "ftp://127.0.0.1:1/x",
                                           "dict://127.0.0.1:1/x", "gopher://127.0.0.1:1/x"),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                           return testing_support::CaseName(p.param.substr(0, p.param.find(':')));
                         });

TEST(HttpRequest, RefusedConnectionGivesAnError) {
  std::string url;
  {
    // The listener lives only for this block: it obtains a free port and gives it up again, so the
    // connection below meets a port where nobody listens.
    LoopbackListener closed;
    url = closed.Url("/");
  }
  auto request = HttpRequest::Get(url);
  ASSERT_TRUE(WaitUntilDone(*request));
  EXPECT_NE(request->Error(), "");
  EXPECT_EQ(request->Status(), 0);
}

TEST(HttpRequest, SilentServerRunsIntoTheTimeout) {
  LoopbackListener silent;  // accepts into its backlog, never answers
  // The connection itself succeeds, so the half second runs out while waiting for a response.
  auto request = HttpRequest::Get(silent.Url("/"), 0.5);
  ASSERT_TRUE(WaitUntilDone(*request));
  EXPECT_THAT(request->Error(), HasSubstr("timed out"));
  EXPECT_EQ(request->Body(), "");
}

TEST(HttpRequest, ReadsAsEmptyUntilDone) {
  // Held by pointer so that the test can close the socket in the middle of the request.
  auto listener = std::make_unique<LoopbackListener>();
  // Sixty seconds lie beyond the 30 that WaitUntilDone allows, so only the closed socket can end
  // this request in time.
  auto request = HttpRequest::Get(listener->Url("/"), 60);
  EXPECT_FALSE(request->Done());
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->Status(), 0);
  EXPECT_EQ(request->Body(), "");

  listener.reset();  // the connection is reset, which ends the request
  ASSERT_TRUE(WaitUntilDone(*request));
  EXPECT_NE(request->Error(), "");
}

TEST(HttpRequest, RunsManyRequestsAtOnce) {
  TinyServer server([](const std::string& path) { return TinyServer::Response("200 OK", "body of " + path); });
  // A request nobody waits for must not hold up the others.
  LoopbackListener silent;
  // Its server stays silent throughout, so it is still running when the other twelve have
  // finished.
  auto stuck = HttpRequest::Get(silent.Url("/stuck"), 60);

  const auto path = [](size_t i) { return std::string("/").append(std::to_string(i)); };
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (size_t i = 0; i < 12; ++i) requests.push_back(HttpRequest::Get(server.Url(path(i))));
  HttpRequest::Get(server.Url("/dropped"));  // dropped by the caller at once

  for (size_t i = 0; i < requests.size(); ++i) {
    ASSERT_TRUE(WaitUntilDone(*requests[i]));
    EXPECT_EQ(requests[i]->Error(), "");
    // Each body names its own path, so answers swapped between requests would show.
    EXPECT_EQ(requests[i]->Body(), "body of " + path(i));
  }
  EXPECT_FALSE(stuck->Done());
}

// ---- the body cap ----------------------------------------------------------------

struct CapCase {
  // Free text; the name generator below makes it fit for a test name.
  const char* what;
  size_t bodyBytes;
  bool chunked;
  size_t cap;  // 0: the default
  bool tooLarge;
};

class HttpBodyCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(HttpBodyCap, ABodyOverTheCapEndsTheRequest) {
  const CapCase& c = GetParam();
  const std::string body(c.bodyBytes, 'b');
  TinyServer server([&](const std::string&) {
    // The chunked form announces no total, so the cap can only be applied while the data arrives;
    // the other form states its length in the head.
    return c.chunked ? TinyServer::ChunkedResponse(body, 16 * 1024) : TinyServer::Response("200 OK", body);
  });

  // A cap of 0 in the table leaves the argument out, which puts Get's own default to the test. The
  // 10 is the timeout, spelled out only to reach the cap behind it.
  auto request = c.cap == 0 ? HttpRequest::Get(server.Url("/big")) : HttpRequest::Get(server.Url("/big"), 10, c.cap);
  ASSERT_TRUE(WaitUntilDone(*request));

  if (c.tooLarge) {
    EXPECT_EQ(request->Error(), "response too large");
    // What arrived before the cap was crossed must not show as a body.
    EXPECT_EQ(request->Body(), "");
  } else {
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Body(), body);
  }
}

constexpr size_t kMiB = size_t{1} << 20;

// The cap is inclusive: 100 bytes pass a cap of 100 and 101 do not. In pieces of 16384, a cap of
// 30000 is crossed by the second piece, at 32768.
INSTANTIATE_TEST_SUITE_P(
    Bodies, HttpBodyCap,
    ::testing::Values(CapCase{"at the default cap", kMiB, false, 0, false},
                      CapCase{"over the default cap", kMiB + 1, false, 0, true},
                      CapCase{"over the default cap, in pieces", 3 * kMiB, true, 0, true},
                      CapCase{"at a small cap", 100, false, 100, false},
                      CapCase{"over a small cap", 101, false, 100, true},
                      CapCase{"over a small cap, in pieces", 40000, true, 30000, true},
                      CapCase{"in pieces under a cap", 40000, true, 50000, false}),
    [](const ::testing::TestParamInfo<CapCase>& param) {
      std::string name = param.param.what;
      // "over a small cap, in pieces" becomes "over_a_small_cap__in_pieces", the comma and the
      // space giving one underscore each. The cast matters because isalnum is undefined for
      // negative char values.
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(HttpRequest, ACompressedBodyArrivesAsSentAndNoCompressionIsAskedFor) {
  // Labelled gzip below but not a valid stream, so a client that tried to inflate it could not
  // return these bytes. The space also ends the last hex escape, which would swallow any hex digit
  // following it.
  const std::string packed = "\x1f\x8b\x08 not inflated";
  TinyServer server([&](const std::string&) {
    return TinyServer::Response("200 OK", packed, "Content-Encoding: gzip\r\n");
  });

  auto request = HttpRequest::Get(server.Url("/packed"));
  ASSERT_TRUE(WaitUntilDone(*request));

  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->Body(), packed);
  ASSERT_EQ(server.RequestHeads().size(), 1u);
  EXPECT_THAT(server.RequestHeads()[0], ::testing::Not(HasSubstr("Accept-Encoding")));
}

// ---- answers without the network ------------------------------------------------

// Gives the real network back when a test ends, whatever it chose.
struct CannedAnswers : ::testing::Test {
  // gtest calls this even after an ASSERT has left the test early, so a failing test does not pass
  // its setting on.
  void TearDown() override { HttpRequest::SetAnswers(HttpAnswers::RealNetwork); }
};

struct CannedCase {
  HttpAnswers answers;
  long status;
  std::string error;
};

class HttpCanned : public CannedAnswers, public ::testing::WithParamInterface<CannedCase> {};

TEST_P(HttpCanned, AnswersAtOnceAndSendsNothing) {
  const CannedCase& expected = GetParam();
  TinyServer server([](const std::string&) { return TinyServer::Response("200 OK", "from the server"); });
  // Set before Get, since the choice in force when a request is made decides how it is answered.
  HttpRequest::SetAnswers(expected.answers);

  auto request = HttpRequest::Get(server.Url("/ping"));

  // Checked without any waiting: a canned request is done by the time Get returns.
  EXPECT_TRUE(request->Done());
  EXPECT_EQ(request->Status(), expected.status);
  EXPECT_EQ(request->Error(), expected.error);
  EXPECT_EQ(request->Body(), "");
  EXPECT_EQ(HttpRequest::answers(), expected.answers);
  // A real request sent after the canned one is answered first by the
  // server, so an empty log proves the canned one never reached it.
  HttpRequest::SetAnswers(HttpAnswers::RealNetwork);
  auto real = HttpRequest::Get(server.Url("/real"));
  ASSERT_TRUE(WaitUntilDone(*real));
  EXPECT_EQ(real->Body(), "from the server");
  EXPECT_THAT(server.RequestLines(), ::testing::ElementsAre("GET /real HTTP/1.1"));
}

INSTANTIATE_TEST_SUITE_P(Answers, HttpCanned,
                         ::testing::Values(CannedCase{HttpAnswers::AlwaysSucceed, 200, ""},
                                           CannedCase{HttpAnswers::AlwaysFail, 0, "network error"}),
                         [](const ::testing::TestParamInfo<CannedCase>& p) {
                           return p.param.answers == HttpAnswers::AlwaysSucceed ? "AlwaysSucceed" : "AlwaysFail";
                         });

TEST_F(CannedAnswers, AnUnreachableAddressSucceedsWhenToldTo) {
  HttpRequest::SetAnswers(HttpAnswers::AlwaysSucceed);
  auto request = HttpRequest::Get("http://127.0.0.1:1/nobody-listens");
  EXPECT_TRUE(request->Done());
  EXPECT_EQ(request->Error(), "");
}

// All tests may share one process, so this also relies on the others restoring the setting.
TEST_F(CannedAnswers, TheRealNetworkIsTheDefault) { EXPECT_EQ(HttpRequest::answers(), HttpAnswers::RealNetwork); }

// A routine sends a request at its first frame and waits for the answer.
class Asker : public platform::Behaviour {
  KB_COMPONENT_PLAIN(Asker)
 public:
  // Null until the routine has run its first step; afterwards shared between the routine and the
  // test.
  std::shared_ptr<HttpRequest> request;
  bool answered = false;

  platform::Routine Ask() {
    request = HttpRequest::Get("http://127.0.0.1:1/check");
    // Suspends the routine until the request is done, so `answered` tells whether the engine has
    // resumed it.
    co_await platform::WaitForRequest(request);
    answered = true;
  }
  void OnFirstFrame() override { StartRoutine(Ask()); }
};

TEST_F(CannedAnswers, AWaitingRoutineHasItsAnswerByTheNextFrame) {
  for (HttpAnswers answers : {HttpAnswers::AlwaysSucceed, HttpAnswers::AlwaysFail}) {
    HttpRequest::SetAnswers(answers);
    // A new engine for each setting, so that the component goes through its first frame again.
    platform::Engine engine;
    auto* asker = engine.CreateObject("Asker")->AddComponent<Asker>();
    engine.Frame(1.0 / 60);
    ASSERT_TRUE(asker->request);
    // The first frame starts the routine and sends the request; the answer exists at once, so this
    // second frame has to resume it.
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(asker->answered);
    EXPECT_EQ(asker->request->Error().empty(), answers == HttpAnswers::AlwaysSucceed);
  }
}

TEST_F(CannedAnswers, CanBeChosenWhileOtherThreadsSendRequests) {
  // Chosen before any thread starts, so that no sender can meet the real network.
  HttpRequest::SetAnswers(HttpAnswers::AlwaysSucceed);
  std::atomic<bool> stop{false};
  std::thread chooser([&] {
    for (int i = 0; !stop; ++i)
      HttpRequest::SetAnswers(i % 2 == 0 ? HttpAnswers::AlwaysSucceed : HttpAnswers::AlwaysFail);
  });
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([] {
      for (int i = 0; i < 200; ++i) {
        auto request = HttpRequest::Get("http://127.0.0.1:1/x");
        EXPECT_TRUE(request->Done());
        // The setting may flip at any moment, yet each request must show one whole answer: status
        // 200 without an error, or the network error, and no mixture.
        EXPECT_TRUE(request->Error().empty() ? request->Status() == 200 : request->Error() == "network error");
      }
    });
  for (std::thread& sender : senders) sender.join();
  // Set only after the senders are joined, so the setting keeps changing during all 800 requests.
  stop = true;
  chooser.join();
}

// ---- held answers ---------------------------------------------------------------

// Lets every held request go when a test ends, whatever it held.
struct HeldAnswers : CannedAnswers {
  void TearDown() override {
    // Comes first so that held requests are let go before the base class restores the real
    // network.
    HttpRequest::HoldAnswers(false);
    CannedAnswers::TearDown();
  }
};

// Releases as a host does between frames until the oldest held request's
// answer has come; null when `held` showed as done before, or nothing came.
std::shared_ptr<HttpRequest> ReleaseOnceAnswered(const HttpRequest& held) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < deadline) {
    // Looked at before each release, so a held request that turns done by itself gives null and
    // fails the caller's comparison.
    if (held.Done()) return nullptr;
    if (auto released = HttpRequest::ReleaseNextAnswer()) return released;
    std::this_thread::sleep_for(1ms);
  }
  return nullptr;
}

TEST_F(HeldAnswers, TheServersAnswerShowsOnlyWhenReleased) {
  TinyServer server([](const std::string&) { return TinyServer::Response("200 OK", "from the server"); });
  HttpRequest::HoldAnswers(true);
  auto request = HttpRequest::Get(server.Url("/ping"));

  ASSERT_EQ(ReleaseOnceAnswered(*request), request);
  EXPECT_TRUE(request->Done());
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(request->Body(), "from the server");
  // With the only held request released, there is nothing left to hand out.
  EXPECT_EQ(HttpRequest::ReleaseNextAnswer(), nullptr);
}

TEST_F(HeldAnswers, AnswersAreReleasedInTheOrderTheRequestsWereMade) {
  auto silent = std::make_unique<LoopbackListener>();
  HttpRequest::HoldAnswers(true);
  auto first = HttpRequest::Get(silent->Url("/first"), 60);
  // Affects only requests made from here on; the first one stays on the network.
  HttpRequest::SetAnswers(HttpAnswers::AlwaysSucceed);
  auto second = HttpRequest::Get("http://127.0.0.1:1/second");  // answered at once, and held

  // The first, still on the network, holds back the second.
  EXPECT_EQ(HttpRequest::ReleaseNextAnswer(), nullptr);
  EXPECT_FALSE(second->Done());

  silent.reset();  // the connection is reset, which ends the first request
  EXPECT_EQ(ReleaseOnceAnswered(*first), first);
  EXPECT_NE(first->Error(), "");
  EXPECT_FALSE(second->Done());
  EXPECT_EQ(HttpRequest::ReleaseNextAnswer(), second);
  EXPECT_EQ(second->Status(), 200);
}

struct HandCase {
  bool succeeded;
  long status;
  std::string error;
};

class HttpAnsweredByHand : public HeldAnswers, public ::testing::WithParamInterface<HandCase> {};

// The server would say 404, which neither row expects, so its answer cannot be mistaken for the
// host's.
TEST_P(HttpAnsweredByHand, TheOldestHeldRequestTakesTheHostsAnswer) {
  const HandCase& expected = GetParam();
  TinyServer server([](const std::string&) { return TinyServer::Response("404 Not Found", "from the server"); });
  auto silent = std::make_unique<LoopbackListener>();
  HttpRequest::HoldAnswers(true);
  auto onTheNetwork = HttpRequest::Get(silent->Url("/slow"), 60);
  auto answered = HttpRequest::Get(server.Url("/answered"));

  // Works although nothing has arrived for the oldest request. Each call settles exactly one, as
  // the check on `answered` after it shows.
  ASSERT_TRUE(HttpRequest::AnswerOldestHeld(expected.succeeded));
  EXPECT_TRUE(onTheNetwork->Done());
  EXPECT_FALSE(answered->Done());
  ASSERT_TRUE(HttpRequest::AnswerOldestHeld(expected.succeeded));
  for (const auto& request : {onTheNetwork, answered}) {
    EXPECT_TRUE(request->Done());
    EXPECT_EQ(request->Status(), expected.status);
    EXPECT_EQ(request->Error(), expected.error);
    EXPECT_EQ(request->Body(), "");
  }
  EXPECT_FALSE(HttpRequest::AnswerOldestHeld(expected.succeeded)) << "no request is held";

  // What the server says afterwards changes nothing: it answers in turn, so
  // a request made later and done means the held one's answer came too.
  HttpRequest::HoldAnswers(false);
  auto later = HttpRequest::Get(server.Url("/later"));
  ASSERT_TRUE(WaitUntilDone(*later));
  EXPECT_EQ(answered->Status(), expected.status);
  EXPECT_EQ(answered->Body(), "");
}

INSTANTIATE_TEST_SUITE_P(Answers, HttpAnsweredByHand,
                         ::testing::Values(HandCase{true, 200, ""}, HandCase{false, 0, "network error"}),
                         [](const ::testing::TestParamInfo<HandCase>& p) { return p.param.succeeded ? "Ok" : "Fail"; });

TEST_F(HeldAnswers, AWaitingRoutineResumesInTheFrameAfterTheRelease) {
  HttpRequest::SetAnswers(HttpAnswers::AlwaysFail);
  HttpRequest::HoldAnswers(true);
  platform::Engine engine;
  auto* asker = engine.CreateObject("Asker")->AddComponent<Asker>();
  // The answer is ready from the first frame, yet ten frames must pass without the routine seeing
  // it.
  for (int frame = 0; frame < 10; ++frame) engine.Frame(1.0 / 60);
  EXPECT_FALSE(asker->answered);

  ASSERT_EQ(HttpRequest::ReleaseNextAnswer(), asker->request);
  // Releasing marks the request done but does not run the routine; that takes the next frame.
  EXPECT_FALSE(asker->answered);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(asker->answered);
  EXPECT_EQ(asker->request->Error(), "network error");
}

TEST_F(HeldAnswers, NoLongerHoldingShowsEveryAnswer) {
  TinyServer server([](const std::string&) { return TinyServer::Response("200 OK", "late"); });
  HttpRequest::HoldAnswers(true);
  auto onTheNetwork = HttpRequest::Get(server.Url("/late"));
  HttpRequest::SetAnswers(HttpAnswers::AlwaysSucceed);
  auto answered = HttpRequest::Get("http://127.0.0.1:1/at-once");

  HttpRequest::HoldAnswers(false);
  // Its answer was already there, so it shows as soon as holding ends, while the one on the
  // network still has to arrive.
  EXPECT_TRUE(answered->Done());
  ASSERT_TRUE(WaitUntilDone(*onTheNetwork));
  EXPECT_EQ(onTheNetwork->Body(), "late");
  EXPECT_EQ(HttpRequest::ReleaseNextAnswer(), nullptr);
  EXPECT_TRUE(HttpRequest::Get("http://127.0.0.1:1/after")->Done()) << "held no more";
}

}  // namespace
