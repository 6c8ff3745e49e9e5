// HTTP for the frame loop: answers come back on the main thread in a later frame, requests are
// bounded by timeout and size, only http and https are spoken, and cancelling ends a request.
#include <gtest/gtest.h>

#include <thread>

#include "engine/app/Engine.h"
#include "engine/net/HttpService.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"

using engine::HttpError;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpService;

namespace {

// Runs a loopback server next to the engine. Tests that need an unanswered request close the
// server's gate before sending to /held and open it at the end, so that the handler can finish.
class HttpServiceTest : public grocer::testing::EngineTest {
 protected:
  HttpServiceTest() {
    // All routes are registered before Start. This one puts the request's X-Test header into the
    // body, which shows that headers reach the server.
    server_.server().Get("/doc", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("Retry-After", "12");
      res.set_content("hello " + req.get_header_value("X-Test"), "text/plain");
    });
    server_.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4096, 'x'), "text/plain");
    });
    server_.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_content(req.body, "application/json");
    });
    server_.server().Get("/held", [this](const httplib::Request&, httplib::Response& res) {
      server_.WaitAtGate();
      res.set_content("late", "text/plain");
    });
    server_.Start();
  }
  // Sends and steps until the answer's callback ran.
  HttpResponse Exchange(HttpRequest request) {
    std::optional<HttpResponse> answer;
    HttpService::Of(*engine).Send(std::move(request), [&](const HttpResponse& r) { answer = r; });
    EXPECT_FALSE(answer);  // never inside Send
    // Waiting lets the workers finish and Step then hands their answers to the callbacks, so both
    // are needed in each round. After 100 rounds without an answer a default response is returned.
    for (int i = 0; i < 100 && !answer; ++i) {
      HttpService::Of(*engine).WaitForWorkers(15);
      Step();
    }
    return answer.value_or(HttpResponse{});
  }
  HttpRequest Get(const std::string& path) {
    HttpRequest r;
    r.url = server_.Url(path);
    return r;
  }

  grocer::testing::LoopbackServer server_;
};

TEST_F(HttpServiceTest, AnswersArriveOnTheMainThreadWithStatusBodyAndHeaders) {
  const auto mainThread = std::this_thread::get_id();
  // A default id stands for no thread, so the comparison below also fails if the callback never
  // ran.
  std::thread::id calledOn;
  HttpRequest request = Get("/doc");
  request.headers = {{"X-Test", "there"}};
  HttpService::Of(*engine).Send(request, [&](const HttpResponse&) { calledOn = std::this_thread::get_id(); });
  const HttpResponse r = Exchange(request);
  EXPECT_EQ(calledOn, mainThread);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.body, "hello there");
  // The server sent "Retry-After"; the name is looked up in lower case.
  EXPECT_EQ(r.headers.at("retry-after"), "12");

  // Get only fills in the URL, so the method is set afterwards.
  HttpRequest post = Get("/echo");
  post.method = "POST";
  post.body = R"({"a":1})";
  const HttpResponse echoed = Exchange(post);
  EXPECT_EQ(echoed.status, 201);
  EXPECT_EQ(echoed.body, post.body);
}

TEST_F(HttpServiceTest, FailuresAreAnswersWithAReason) {
  struct Case {
    const char* name;
    HttpRequest request;
    HttpError error;
  };
  HttpRequest big = Get("/big");
  // The route sends 4096 bytes, well over this limit.
  big.maxResponseBytes = 1000;
  HttpRequest slow = Get("/held");
  slow.timeoutSeconds = 0.2;
  HttpRequest file;
  file.url = "file:///etc/passwd";
  HttpRequest refused;
  refused.url = "http://127.0.0.1:" + std::to_string(grocer::testing::ClosedLoopbackPort()) + "/";
  // Closed before anything is sent; with an open gate /held would answer and the timeout case
  // would get no error.
  server_.CloseGate();
  const Case cases[] = {{"too large", big, HttpError::TooLarge},
                        {"timeout", slow, HttpError::Timeout},
                        {"not http", file, HttpError::InvalidUrl},
                        {"refused", refused, HttpError::Connect}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpResponse r = Exchange(c.request);
    EXPECT_EQ(r.error, c.error) << r.errorText;
    EXPECT_FALSE(r.ok());
    // A failed answer carries no partial body, not even the part of /big that would fit the limit.
    EXPECT_TRUE(r.body.empty());
  }
  server_.OpenGate();
}

TEST_F(HttpServiceTest, CancellingEndsAHeldRequestAndDestructionDropsItsAnswer) {
  server_.CloseGate();
  std::optional<HttpResponse> answer;
  const uint64_t id = HttpService::Of(*engine).Send(Get("/held"), [&](const HttpResponse& r) { answer = r; });
  Step(3);
  HttpService::Of(*engine).Cancel(id);
  // The gate is still closed here, so the worker can end only because of the cancel, not because
  // the server answered.
  ASSERT_TRUE(HttpService::Of(*engine).WaitForWorkers(5));
  Step();
  // A cancelled request still gets its callback, in the frame after the worker ended, with
  // Cancelled as the reason.
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->error, HttpError::Cancelled);
  EXPECT_EQ(HttpService::Of(*engine).pending(), 0);

  bool called = false;
  // Held by the same closed gate, so it is still unanswered when the engine goes.
  HttpService::Of(*engine).Send(Get("/held"), [&](const HttpResponse&) { called = true; });
  Step();
  engine.reset();  // must not wait for the server nor call back
  EXPECT_FALSE(called);
  // Opened only after the check, so no answer from the server could come before the engine was
  // destroyed.
  server_.OpenGate();
}

// Needs neither engine nor server, hence no fixture. The address is cut at the "?", which keeps a
// token in the query out of the log; one without query or fragment comes back unchanged.
TEST(UrlForLog, DropsQueryAndFragment) {
  EXPECT_EQ(engine::UrlForLog("https://h/p?token=secret#x"), "https://h/p");
  EXPECT_EQ(engine::UrlForLog("http://h/p"), "http://h/p");
}

}  // namespace
