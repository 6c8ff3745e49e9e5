// Changes to a listener list while it is being invoked: the call sees the listeners present when
// it started and not removed since, and the list is whole again afterwards.
#include "engine/core/ListenerList.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(ListenerListTest, RemovedDuringACallAreSkippedAndAddedOnesWaitForTheNext) {
  ListenerList<int> list;
  std::string heard;
  int third = 0;
  int added = 0;
  list.AddListener([&](int v) {
    heard += "a" + std::to_string(v);
    list.RemoveListener(third);
    if (!added) added = list.AddListener([&](int w) { heard += "new" + std::to_string(w); });
  });
  list.AddListener([&](int v) { heard += "b" + std::to_string(v); });
  third = list.AddListener([&](int v) { heard += "c" + std::to_string(v); });

  list.Invoke(1);
  EXPECT_EQ(heard, "a1b1");
  EXPECT_EQ(list.listenerCount(), 3u);
  EXPECT_FALSE(list.RemoveListener(third));

  heard.clear();
  list.Invoke(2);
  EXPECT_EQ(heard, "a2b2new2");
}

TEST(ListenerListTest, ANestedCallAndSelfRemovalKeepTheOuterCallWhole) {
  ListenerList<> list;
  std::string heard;
  int self = 0;
  int depth = 0;
  list.AddListener([&] {
    heard += "a";
    if (depth++ == 0) list.Invoke();
  });
  self = list.AddListener([&] {
    heard += "b";
    list.RemoveListener(self);
  });
  list.AddListener([&] { heard += "c"; });

  list.Invoke();
  // The nested call ran a, b (which left), c; the outer one goes on with what is left.
  EXPECT_EQ(heard, "aabcc");
  EXPECT_EQ(list.listenerCount(), 2u);

  heard.clear();
  list.AddListener([&] { list.RemoveAllListeners(); });
  list.Invoke();
  EXPECT_EQ(heard, "ac");
  EXPECT_EQ(list.listenerCount(), 0u);
  heard.clear();
  list.Invoke();
  EXPECT_EQ(heard, "");
}

}  // namespace
}  // namespace engine
