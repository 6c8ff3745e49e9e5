// Eight SDK threads at once against the facade's hand-off while rewarded videos play: thousands of
// queued callbacks and reward marks, with the sandbox's own SDK threads answering loads and shows
// beside them. Every callback runs once, on the main thread, one a frame; every video pays once,
// however many marks it gets and however late the SDK's own reward comes. Built with the tsan
// preset this also proves the hand-off free of data races.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/library/ads/AdsFixture.h"

namespace grocer::testing {
namespace {

constexpr int kThreads = 8;
constexpr int kEventsPerThread = 500;
constexpr int kRounds = 3;

class AdsThreadStressTest : public AdsTest {};

TEST_F(AdsThreadStressTest, EveryEventRunsOnceOnTheMainThreadAndEveryVideoPaysOnce) {
  Start(ScriptedProfile(), Network(0), AdsConfig());
  AdsManager& ads = *AdsManager::Ins();
  const std::thread::id mainThread = std::this_thread::get_id();
  int ran = 0;  // plain on purpose: touched anywhere but the main thread, it is a race
  bool offMain = false;
  int paid = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(StepUntil([] { return AdsManager::IsRewardedReady(); }, 600));
    const int paidBefore = paid;
    AdsManager::ShowRewardVideo("X2Time", [&] { ++paid; });
    const uint64_t ticket = ads.rewardTicket();
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> sdkThreads;
    for (int t = 0; t < kThreads; ++t)
      sdkThreads.emplace_back([&, t] {
        --waiting;
        while (waiting.load() > 0) std::this_thread::yield();
        for (int i = 0; i < kEventsPerThread; ++i) {
          AdsManager::AdsEnqueueCallback([&] {
            if (std::this_thread::get_id() != mainThread) offMain = true;
            ++ran;
          });
          if ((i + t) % 50 == 0) ads.handoff()->MarkRewardEarned(ticket);
          if (i % 100 == 0) AdsManager::AdsEnqueueCallback({});  // ignored
        }
      });
    // The main thread keeps stepping frames while the SDK threads pour events in.
    while (waiting.load() > 0) std::this_thread::yield();
    for (int frame = 0; frame < 30; ++frame) Step();
    for (std::thread& t : sdkThreads) t.join();
    ASSERT_TRUE(StepUntil([&] { return ads.handoff()->size() == 0; }, kThreads * kEventsPerThread + 600));
    // The video plays to its end: the SDK's own reward mark for it comes too late to pay again.
    ASSERT_TRUE(StepUntil([this] { return !Panel(); }, 600));
    Step(10);
    EXPECT_EQ(paid, paidBefore + 1);
  }
  EXPECT_EQ(ran, kRounds * kThreads * kEventsPerThread);
  EXPECT_FALSE(offMain);
  EXPECT_EQ(AdsManager::Stats().rewardsGranted, kRounds);
  EXPECT_EQ(AdsManager::Stats().rewardedShown, kRounds);
}

}  // namespace
}  // namespace grocer::testing
