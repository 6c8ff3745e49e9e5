// The sandbox analytics: when events are committed to the journal, what a row holds, and the
// batches a loopback collector receives when it answers, fails, or is slow.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/app/Engine.h"
#include "engine/json/Json.h"
#include "engine/net/HttpService.h"
#include "engine/prefs/SqliteDatabase.h"
#include "sdk/analytics/AnalyticsService.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LoopbackServer.h"

using grocer::testing::LoopbackServer;
using grocer::testing::TempDir;
using sdk::AnalyticsService;

namespace {

// Rows in the file as another reader sees them (what survives a crash of the writer).
int64_t CommittedRows(const std::filesystem::path& file, const char* where = "1") {
  auto db = engine::SqliteDatabase::Open(file, "");
  // `where` becomes part of the SQL text, so it must be a complete condition; the default 1 holds
  // for every row and counts them all.
  auto count = db->Prepare(std::string("SELECT COUNT(*) FROM events WHERE ") + where);
  // COUNT(*) gives one row even for an empty table, so -1 means the query itself failed and cannot
  // be mistaken for zero rows.
  return count.Step() ? count.ColumnInt(0) : -1;
}

// A collector that records the event ids of each batch it accepts; `failFirst` answers 500.
struct Collector {
  LoopbackServer server;
  // Handlers run on the server's threads while the test reads from its own, so `batches`, `names`
  // and `requests` are guarded by this. The two switches below are set before the first request
  // instead.
  std::mutex mutex;
  std::vector<std::vector<int64_t>> batches;
  std::vector<std::string> names;
  int requests = 0;
  int failFirst = 0;
  bool holdAtGate = false;

  Collector() {
    server.server().Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      int n;
      {
        // The lock ends with this block, before the gate. Held any longer, it would block
        // Requests() for as long as a request hangs.
        std::lock_guard lock(mutex);
        n = ++requests;
      }
      if (holdAtGate) server.WaitAtGate();
      // With `failFirst` at 3, requests 1 to 3 are refused and the fourth is accepted. A refused
      // batch returns before its ids are recorded, so AllIds() shows an event once however often
      // it was posted.
      if (n <= failFirst) {
        res.status = 500;
        return;
      }
      auto body = engine::Json::Parse(req.body);
      std::vector<int64_t> ids;
      std::lock_guard lock(mutex);
      for (const auto& e : (*body)["events"].items()) {
        ids.push_back(e.Find("id")->AsInt());
        names.push_back(e.Find("name")->AsString());
      }
      // The ids are recorded before the reply goes out, so a test can see them while the uploader
      // still waits for its answer. Tests that go on to check the uploader or the sent marks wait
      // for inFlight() to end as well.
      batches.push_back(ids);
      res.set_content("{}", "application/json");
    });
    server.Start();
  }
  int Requests() {
    std::lock_guard lock(mutex);
    return requests;
  }
  // Joins the batches in the order they were accepted, so one comparison with the expected list
  // catches lost, repeated and reordered events.
  std::vector<int64_t> AllIds() {
    std::lock_guard lock(mutex);
    std::vector<int64_t> all;
    for (const auto& b : batches) all.insert(all.end(), b.begin(), b.end());
    return all;
  }
};

// The engine is made by Start() and not by the fixture, so a test can prepare the folder first, or
// end one engine and start another on the same journal.
class AnalyticsServiceTest : public ::testing::Test {
 protected:
  AnalyticsService& Start(const std::string& collectorUrl = {}) {
    auto options = grocer::testing::TestEngineOptions();
    options.dataDir = dir_.path();
    // Reset `engine_` before calling Start() again: the new engine is built before the assignment
    // destroys the old one, and both would have the same journal open.
    engine_ = std::make_unique<engine::Engine>(options);
    sdk::AnalyticsSettings settings;
    // Small limits let a handful of events reach each one: the fifth buffered event commits, and
    // ten events upload as 4 + 4 + 2.
    settings.commitEvents = 5;
    settings.commitSeconds = 1;
    settings.upload.collectorUrl = collectorUrl;
    settings.upload.batchSize = 4;
    auto& analytics = AnalyticsService::Of(*engine_);
    analytics.SetSettings(settings);
    return analytics;
  }
  // Steps frames, letting each exchange finish in real time, until `done` or `frames` ran.
  bool StepWithNetwork(const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) {
      // Frames run much faster than a socket answers, so without this wait the frame cap could run
      // out before the reply came. It does not suit a collector held at its gate, whose exchange
      // cannot finish.
      engine::HttpService::Of(*engine_).WaitForWorkers(15);
      engine_->Step();
    }
    // Asked once more after the loop, so a condition met by the very last frame still counts.
    return done();
  }
  std::filesystem::path file() const { return dir_.path() / "analytics.sqlite3"; }

  TempDir dir_;
  // Declared after `dir_` and so destroyed before it: the commit made as the engine goes still
  // finds its folder.
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(AnalyticsServiceTest, EventsAreCommittedByCountByTimeAndAtFlush) {
  auto& analytics = Start();
  analytics.LogEvent("a");
  analytics.LogEvent("b");
  EXPECT_EQ(CommittedRows(file()), 0);
  // A second of real time commits what is buffered.
  engine_->StepSeconds(0.5);
  EXPECT_EQ(CommittedRows(file()), 0);
  // 0.5 + 0.6 = 1.1 s passes the one-second limit. Two events are below the limit of five, so only
  // time can have committed them.
  engine_->StepSeconds(0.6);
  EXPECT_EQ(CommittedRows(file()), 2);
  // Five buffered events commit at once, without a frame.
  for (int i = 0; i < 5; ++i) analytics.LogEvent("c");
  EXPECT_EQ(CommittedRows(file()), 7);
  // A single event with no frame after it reaches neither limit, so the eighth row can only come
  // from Flush().
  analytics.LogEvent("d");
  EXPECT_TRUE(analytics.Flush());
  EXPECT_EQ(CommittedRows(file()), 8);
  EXPECT_EQ(analytics.eventCounts(), (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 5}, {"d", 1}}));
  // What the buffer holds when the service goes is committed too.
  analytics.LogEvent("e");
  // `analytics` refers into this engine and must not be used after this line.
  engine_.reset();
  EXPECT_EQ(CommittedRows(file()), 9);
}

TEST_F(AnalyticsServiceTest, ARowHoldsTimeNameParametersAndThePropertiesThenInForce) {
  auto& analytics = Start();
  analytics.SetUserProperty("type", "free");
  analytics.LogEvent("level_end", {{"level_id", "2"}, {"cash_earn", 12.5}, {"customer_number", 7}});
  // Changed while the first event is still buffered. That its row keeps "free" shows that
  // properties are taken when an event is logged, not when it is committed.
  analytics.SetUserProperty("type", "iap");
  analytics.SetUserProperty("best_level", "3");
  analytics.LogEvent("start_game");
  analytics.Flush();
  auto db = engine::SqliteDatabase::Open(file(), "");
  auto rows = db->Prepare("SELECT time, name, params, user_properties, sent_at FROM events ORDER BY id");
  ASSERT_TRUE(rows.Step());
  // The time is the moment of the run, so only its form is checked: 24 characters ending in Z.
  EXPECT_EQ(rows.ColumnText(0).size(), std::string("2024-05-01T08:00:00.125Z").size());
  EXPECT_EQ(rows.ColumnText(0).back(), 'Z');
  EXPECT_EQ(rows.ColumnText(1), "level_end");
  // Parameters keep the order and type they were given in: "2" was passed as text and stays
  // quoted, 7 stays a number.
  EXPECT_EQ(rows.ColumnText(2), R"({"level_id":"2","cash_earn":12.5,"customer_number":7})");
  EXPECT_EQ(rows.ColumnText(3), R"({"type":"free"})");
  EXPECT_TRUE(rows.ColumnIsNull(4));
  ASSERT_TRUE(rows.Step());
  EXPECT_EQ(rows.ColumnText(2), "{}");
  EXPECT_EQ(rows.ColumnText(3), R"({"type":"iap","best_level":"3"})");
}

TEST_F(AnalyticsServiceTest, BatchesReachTheCollectorOnceInOrderAndAreMarkedSent) {
  Collector collector;
  auto& analytics = Start(collector.server.Url("/collect"));
  for (int i = 0; i < 10; ++i) analytics.LogEvent("e" + std::to_string(i));
  analytics.Flush();
  ASSERT_TRUE(StepWithNetwork([&] { return collector.AllIds().size() >= 10 && !analytics.uploader().inFlight(); }));
  EXPECT_EQ(collector.AllIds(), (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Ten events make 4 + 4 + 2. Reading without the mutex works here because no exchange is in
  // flight any more.
  EXPECT_EQ(collector.batches.size(), 3u);  // batches of at most 4
  EXPECT_EQ(collector.names.front(), "e0");
  EXPECT_EQ(CommittedRows(file(), "sent_at IS NULL"), 0);
}

TEST_F(AnalyticsServiceTest, AFailingCollectorIsRetriedWithBackOffAndGetsEachEventOnce) {
  Collector collector;
  collector.failFirst = 3;
  auto& analytics = Start(collector.server.Url("/collect"));
  for (int i = 0; i < 6; ++i) analytics.LogEvent("e");
  analytics.Flush();
  std::vector<double> attemptTimes;
  int seen = 0;
  ASSERT_TRUE(StepWithNetwork(
      [&] {
        std::lock_guard lock(collector.mutex);
        // This runs once before each frame, so a rise in the request count is stamped with the
        // engine's clock, the one that the frames advance.
        if (collector.requests != seen) attemptTimes.push_back(engine_->time().unscaledTime());
        seen = collector.requests;
        // Six events make two batches, 4 + 2, so with the three refusals the collector sees five
        // requests.
        return collector.batches.size() == 2;
      },
      60 * 20));
  // Three failures: waits of 1, 2 and 4 s between the attempts.
  ASSERT_GE(attemptTimes.size(), 4u);
  EXPECT_NEAR(attemptTimes[1] - attemptTimes[0], 1, 0.05);
  EXPECT_NEAR(attemptTimes[2] - attemptTimes[1], 2, 0.05);
  EXPECT_NEAR(attemptTimes[3] - attemptTimes[2], 4, 0.05);
  EXPECT_EQ(collector.AllIds(), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
  // The count stays at 3 after the later successes: it is a total, not a run of consecutive
  // failures.
  EXPECT_EQ(analytics.uploader().failures(), 3);
}

TEST_F(AnalyticsServiceTest, ASlowCollectorHasOneBatchInFlightAndNothingIsSentTwice) {
  Collector collector;
  collector.holdAtGate = true;
  // Closed before the engine starts, so the first request cannot slip through.
  collector.server.CloseGate();
  auto& analytics = Start(collector.server.Url("/collect"));
  for (int i = 0; i < 3; ++i) analytics.LogEvent("early");
  analytics.Flush();
  engine_->Step();
  // The first batch reaches the collector and hangs there.
  for (int i = 0; i < 5000 && collector.Requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // While the first batch hangs, more events come and many frames pass.
  for (int i = 0; i < 3; ++i) analytics.LogEvent("late");
  analytics.Flush();
  // StepSeconds() and not StepWithNetwork(), which would wait for the very exchange that is held
  // at the gate.
  engine_->StepSeconds(3);
  EXPECT_TRUE(analytics.uploader().inFlight());
  EXPECT_EQ(collector.Requests(), 1);
  collector.server.OpenGate();
  ASSERT_TRUE(StepWithNetwork([&] { return collector.AllIds().size() >= 6 && !analytics.uploader().inFlight(); }));
  EXPECT_EQ(collector.AllIds(), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
  // Three and not four: the late events did not join the batch already under way.
  EXPECT_EQ(collector.batches.front().size(), 3u);
}

TEST_F(AnalyticsServiceTest, EventsLeftUnsentAreSentByTheNextRun) {
  {
    auto& analytics = Start();
    analytics.LogEvent("offline");
    analytics.LogEvent("offline");
  }
  // Two events are below the commit limit and no frame ran, so it is this shutdown that writes
  // them to the journal.
  engine_.reset();
  Collector collector;
  Start(collector.server.Url("/collect"));
  ASSERT_TRUE(StepWithNetwork([&] { return collector.AllIds().size() == 2; }));
  // `names` is filled under the same lock as `batches` and before it, so it is complete once both
  // ids are visible.
  EXPECT_EQ(collector.names, (std::vector<std::string>{"offline", "offline"}));
}

TEST_F(AnalyticsServiceTest, AnUnreadableJournalIsMovedAsideAndANewOneStarted) {
  std::filesystem::create_directories(dir_.path());
  { std::ofstream(file()) << "not a database, just text that is long enough to look like a header"; }
  // Starts capturing before the engine does, so a message logged while the journal is opened is
  // not missed.
  grocer::testing::LogCapture log;
  auto& analytics = Start();
  analytics.LogEvent("after");
  analytics.Flush();
  // A count of 1 also shows that the file at the old path is a readable database again.
  EXPECT_EQ(CommittedRows(file()), 1);
  EXPECT_TRUE(log.Contains("moved the unreadable"));
}

}  // namespace
