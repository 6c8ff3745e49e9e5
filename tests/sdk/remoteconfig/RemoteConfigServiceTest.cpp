// The sandbox remote configuration's fetch outcomes, each continued on the main thread: success,
// failure with its reason, throttling that holds without asking the server, pending, cancelled
// and faulted; and values answered by key from active values, then defaults.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/app/Engine.h"
#include "engine/net/HttpService.h"
#include "sdk/remoteconfig/RemoteConfigService.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"

using namespace sdk;

namespace {

// Wall-clock milliseconds since the Unix epoch, to compare with the service's fetch and throttle
// times.
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

class RemoteConfigServiceTest : public grocer::testing::EngineTest {
 protected:
  RemoteConfigServiceTest() {
    server_.server().Get("/ok", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      // One value of each kind: text, object, number and null. Each is read back differently after
      // activation.
      res.set_content(R"({"a": "text", "b": {"n": 1}, "c": 5, "d": null})", "application/json");
    });
    server_.server().Get("/throttle", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      res.status = 429;
      // Retry-After counts seconds, so the hold is expected to end 30000 ms after the answer.
      res.set_header("Retry-After", "30");
    });
    server_.server().Get("/held", [this](const httplib::Request&, httplib::Response& res) {
      ++requests_;
      server_.WaitAtGate();
      res.set_content("{}", "application/json");
    });
    server_.Start();
  }
  ~RemoteConfigServiceTest() override {
    // The order matters. A handler may still be waiting at the gate and has to be let go first.
    // The engine belongs to the base class and would outlive `server_`, so it is ended here while
    // the server still exists.
    server_.OpenGate();
    engine.reset();
  }
  RemoteConfigService& service() { return RemoteConfigService::Of(*engine); }
  // Fetches from `path` and steps until the continuation ran; its status.
  std::optional<TaskStatus> Fetch(const std::string& path, double cacheExpiration = 0) {
    service().SetUrl(server_.Url(path));
    std::optional<TaskStatus> status;
    service().FetchAsync(cacheExpiration, [&](TaskStatus s) {
      // Continuations must run on the thread that steps the engine, not on a network worker.
      EXPECT_EQ(std::this_thread::get_id(), mainThread_);
      status = s;
    });
    // The continuation must not run inside FetchAsync() itself, even when the answer needs no
    // request, as with a fresh cache or a throttle.
    EXPECT_FALSE(status);
    // If the continuation has not run after 100 frames the result stays empty, and the caller's
    // comparison fails instead of the test hanging.
    for (int i = 0; i < 100 && !status; ++i) {
      engine::HttpService::Of(*engine).WaitForWorkers(15);
      Step();
    }
    return status;
  }

  grocer::testing::LoopbackServer server_;
  // Raised on the server's threads and read by the test, hence atomic.
  std::atomic<int> requests_{0};
  std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST_F(RemoteConfigServiceTest, ASuccessfulFetchIsActivatedAndAnswersByKey) {
  service().SetDefaults({{"a", "default a"}, {"z", "default z"}});
  EXPECT_EQ(service().GetValue("a").stringValue, "default a");
  const int64_t before = NowMs();
  EXPECT_EQ(Fetch("/ok"), TaskStatus::Completed);
  EXPECT_EQ(service().Info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_GE(service().Info().fetchTimeMs, before);
  // Fetched is not active until activation.
  EXPECT_EQ(service().GetValue("a").source, ValueSource::DefaultValue);
  std::optional<bool> activated;
  service().ActivateAsync([&](TaskStatus, bool a) { activated = a; });
  Step();
  // Comparing the optional itself also fails when the continuation never ran.
  EXPECT_EQ(activated, true);
  EXPECT_EQ(service().GetValue("a").stringValue, "text");
  EXPECT_EQ(service().GetValue("a").source, ValueSource::RemoteValue);
  // An object is answered as compact JSON text: the space the server sent after the colon is gone.
  EXPECT_EQ(service().GetValue("b").stringValue, R"({"n":1})");
  EXPECT_EQ(service().GetValue("c").stringValue, "5");
  // A null from the server counts as no value, and "d" has no default either, so the static
  // fallback answers.
  EXPECT_EQ(service().GetValue("d").source, ValueSource::StaticValue);
  EXPECT_EQ(service().GetValue("z").stringValue, "default z");
  // A fresh cache is answered without the server.
  const int asked = requests_;
  // An expiration of 3600 accepts the values fetched a moment ago; the helper's usual 0 asks the
  // server again.
  EXPECT_EQ(Fetch("/ok", 3600), TaskStatus::Completed);
  EXPECT_EQ(requests_, asked);
}

TEST_F(RemoteConfigServiceTest, ThrottlingHoldsUntilItsEndWithoutAskingAgain) {
  const int64_t before = NowMs();
  // The task completes although the server refused: its status says only that the fetch ended, and
  // Info() holds the outcome.
  EXPECT_EQ(Fetch("/throttle"), TaskStatus::Completed);
  EXPECT_EQ(service().Info().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(service().Info().lastFetchFailureReason, FetchFailureReason::Throttled);
  // `before` was taken ahead of the request, so the difference is 30000 ms plus the round trip,
  // which the tolerance covers.
  EXPECT_NEAR(static_cast<double>(service().Info().throttledEndTimeMs - before), 30000, 2000);
  // This path would succeed if asked, so an unchanged reason and a single request show that the
  // throttle answered locally.
  EXPECT_EQ(Fetch("/ok"), TaskStatus::Completed);
  EXPECT_EQ(service().Info().lastFetchFailureReason, FetchFailureReason::Throttled);
  EXPECT_EQ(requests_, 1);
}

TEST_F(RemoteConfigServiceTest, ASecondFetchWhileOneRunsIsPendingAndCancellingEndsTheFirst) {
  server_.CloseGate();
  service().SetUrl(server_.Url("/held"));
  std::optional<TaskStatus> first, second;
  service().FetchAsync(0, [&](TaskStatus s) { first = s; });
  service().FetchAsync(0, [&](TaskStatus s) {
    second = s;
    // Checked inside the continuation, because the pending state is what the second caller must
    // find at that moment.
    EXPECT_EQ(service().Info().lastFetchStatus, LastFetchStatus::Pending);
  });
  Step(2);
  EXPECT_EQ(second, TaskStatus::Completed);
  EXPECT_FALSE(first);
  service().CancelFetch();
  // The gate is still closed, so the worker can finish only because the cancel ends the exchange
  // on the client's side. The next frame then delivers the result.
  ASSERT_TRUE(engine::HttpService::Of(*engine).WaitForWorkers(5));
  Step();
  EXPECT_EQ(first, TaskStatus::Canceled);
}

TEST_F(RemoteConfigServiceTest, FailuresCompleteWithTheErrorReasonOrFault) {
  struct Case {
    const char* name;
    std::string url;
    TaskStatus status;
  };
  // All three end as a failure with reason Error. Only the task status differs: an unsupported
  // scheme faults the task, while a refused connection completes it.
  const Case cases[] = {
      {"offline", "", TaskStatus::Completed},
      {"refused", "http://127.0.0.1:" + std::to_string(grocer::testing::ClosedLoopbackPort()) + "/",
       TaskStatus::Completed},
      {"not http", "ftp://127.0.0.1/config", TaskStatus::Faulted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one service, so they also show that an Error, unlike a throttle, does not
    // hold back the next fetch.
    service().SetUrl(c.url);
    std::optional<TaskStatus> status;
    service().FetchAsync(0, [&](TaskStatus s) { status = s; });
    for (int i = 0; i < 100 && !status; ++i) {
      engine::HttpService::Of(*engine).WaitForWorkers(15);
      Step();
    }
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(service().Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(service().Info().lastFetchFailureReason, FetchFailureReason::Error);
  }
}

}  // namespace
