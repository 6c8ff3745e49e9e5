// Agents walking the mesh: around static boxes and moved shelves, to destinations they cannot
// reach, past each other, and through the calls the game makes (warp, stop, reset, disable).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "tests/engine/nav/NavTestWorld.h"

using namespace engine;
using navtest::Flat;

namespace {

// The fixture adds nothing to NavWorld; having its own name groups these tests. In all of them the
// world is laid out first and Build called before an agent is given a destination, since paths are
// found on the baked mesh.
class NavMeshAgentTest : public navtest::NavWorld {};

// Collects warning lines while it lives.
class WarningCapture {
 public:
  // The sink holds `this`, so a capture must stay where it was made, and the destructor has to
  // take the sink out before `lines` is gone. Lines of other levels are dropped, so the same text
  // logged as an error would not be counted.
  WarningCapture() {
    sink_ = Logger::Instance().AddSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Warning) lines.push_back(line);
    });
  }
  ~WarningCapture() { Logger::Instance().RemoveSink(sink_); }
  // Counts lines, not occurrences: a line holding the fragment twice counts once.
  int Count(const std::string& fragment) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != l.npos; }));
  }
  std::vector<std::string> lines;

 private:
  int sink_;
};

TEST_F(NavMeshAgentTest, WalksAroundABoxToItsGoal) {
  Floor(10, 10);
  Box("Shelf", Vec3(0, 0.75f, 0), Vec3(6, 1.5f, 0.4f));
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* agent = Agent("Customer", Vec3(0, 0, -3));
  EXPECT_TRUE(agent->isOnNavMesh());
  // Half a metre to the right, so the two ways round the shelf differ in length. Going right by a
  // corner near x = 3.3 takes about 4.1 + 1 + 3.8 = 8.9, which is why more than 8 is expected
  // below.
  const Vec3 goal(0.5f, 0, 3);
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_TRUE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_GT(agent->remainingDistance(), 8.0f) << "the way round the shelf, not the straight 6";
  EXPECT_GT(std::abs(agent->steeringTarget().x), 3.0f) << "heads for a corner of the shelf";

  float previous = agent->remainingDistance();
  bool shrinking = true;
  float fastest = 0;
  const bool arrived = StepUntil(
      [&] {
        const Vec3 p = agent->node().position();
        // The shelf's half size, 3 by 0.2, plus 0.15 each way: the agent's centre may cut a little
        // into its clearance but may not come close to the solid itself.
        EXPECT_FALSE(std::abs(p.x) < 3.15f && std::abs(p.z) < 0.35f)
            << "walked into the shelf at " << p.x << "," << p.z;
        const float left = agent->remainingDistance();
        // Compared with the frame before, with 0.05 allowed for small corrections. A new path the
        // longer way round would show up as a jump.
        shrinking = shrinking && left <= previous + 0.05f;
        previous = left;
        fastest = std::max(fastest, glm::length(agent->velocity()));
        // Both conditions are needed: the distance alone holds while it is still braking, and the
        // speed alone holds before it has set off.
        return left < 0.1f && glm::length(agent->velocity()) < 0.05f;
      },
      60 * 20);
  ASSERT_TRUE(arrived);
  EXPECT_TRUE(shrinking);
  EXPECT_LE(fastest, agent->speed + 0.01f);
  // Without this lower bound an agent that crawls all the way would pass the speed limit check
  // above.
  EXPECT_GT(fastest, agent->speed * 0.9f);
  EXPECT_LT(Flat(agent->node().position(), goal), 0.1f);
  EXPECT_NEAR(agent->node().position().y, 0, 0.05f);
  EXPECT_GT(agent->node().forward().z, 0.3f) << "turned towards where it walked";
}

TEST_F(NavMeshAgentTest, AShelfMovedAcrossItsCorridorSendsItTheOtherWay) {
  // Two corridors either side of a central block; the agent takes the left one until a shelf is
  // moved across it.
  Floor(12, 12);
  Box("Block", Vec3(0, 1, 0), Vec3(2, 2, 8));
  SceneNode* shelf = NewNode("Shelf");
  // Parked beyond the 12 x 12 floor, so the first path runs straight down the left corridor, 10
  // long from z = -5 to 5.
  shelf->SetPosition(Vec3(20, 0.75f, 20));
  auto* obstacle = shelf->AddComponent<NavMeshObstacle>();
  // The left corridor runs from the floor's edge at x = -6 to the block's face at -1. Centred on
  // -3.5, a width of 5.2 covers -6.1 to -0.9 and leaves no gap at either end.
  obstacle->size = Vec3(5.2f, 1.5f, 0.6f);
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* agent = Agent("Customer", Vec3(-3.5f, 0, -5));
  const Vec3 goal(-3.5f, 0, 5);
  ASSERT_TRUE(agent->SetDestination(goal));
  EXPECT_NEAR(agent->remainingDistance(), 10, 0.1f);
  Step(30);
  EXPECT_TRUE(obstacle->carving());

  shelf->SetPosition(Vec3(-3.5f, 0.75f, 0));
  // Read after the move but before any frame has run, so a higher number later means the mesh
  // changed while stepping.
  const uint64_t before = nav().version();
  // Starts left of the floor's edge at -6, so the first position replaces it. Ending above 1.2
  // means it got past the block's right face at x = 1.
  float furthestRight = -10;
  const bool arrived = StepUntil(
      [&] {
        const Vec3 p = agent->node().position();
        furthestRight = std::max(furthestRight, p.x);
        EXPECT_FALSE(p.x < -0.9f && std::abs(p.z) < 0.5f) << "walked through the shelf at " << p.x << "," << p.z;
        return agent->remainingDistance() < 0.1f && glm::length(agent->velocity()) < 0.05f;
      },
      60 * 40);
  ASSERT_TRUE(arrived);
  EXPECT_GT(nav().version(), before);
  EXPECT_GT(furthestRight, 1.2f) << "went round through the right corridor";
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_LT(Flat(agent->node().position(), goal), 0.1f);

  // The shelf taken away: the left corridor is open again.
  EXPECT_GT(nav().FindPath(Vec3(-3.5f, 0, -5), goal).Length(), 15.0f);
  shelf->SetActive(false);
  // The obstacle's hole is closed during a frame, so the path is asked for only after one. With
  // the shelf in place the way round the block is about 4.9 + 8.6 + 4.9 = 18; without it, 10.
  Step();
  EXPECT_NEAR(nav().FindPath(Vec3(-3.5f, 0, -5), goal).Length(), 10, 0.1f);
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationEndsAtTheNearestReachablePoint) {
  // A 10 x 10 floor with a closed room at (3, 3) and a solid crate at (-3, 3).
  Floor(10, 10);
  // Each wall is 3.4 long and centred 1.5 from the room's middle, so it spans 1.3 to 4.7 and
  // overlaps its neighbours at the corners. Shorter walls would leave a way in.
  for (const auto& [c, s] : {std::pair{Vec3(3, 1, 1.5f), Vec3(3.4f, 2, 0.4f)},
                             {Vec3(3, 1, 4.5f), Vec3(3.4f, 2, 0.4f)},
                             {Vec3(1.5f, 1, 3), Vec3(0.4f, 2, 3.4f)},
                             {Vec3(4.5f, 1, 3), Vec3(0.4f, 2, 3.4f)}})
    Box("RoomWall", c, s);
  Box("Crate", Vec3(-3, 0.5f, 3), Vec3(2, 1, 2));
  ASSERT_TRUE(nav().Build());

  struct Case {
    const char* what;
    Vec3 target;
    Vec3 expectedEnd;
    float tolerance;
  };
  // Each expected end is the nearest edge less the 0.3 clearance: the room's outer face at z = 1.3
  // gives 1.0, the floor's corner at (5, -5) gives (4.7, -4.7), and the crate's front at z = 2
  // gives 1.7.
  const Case cases[] = {
      {"inside the closed room", Vec3(3, 0, 2.5f), Vec3(3, 0, 1.0f), 0.3f},
      {"far off the mesh", Vec3(40, 0, -40), Vec3(4.7f, 0, -4.7f), 0.3f},
      {"inside a crate", Vec3(-3, 0.5f, 2.4f), Vec3(-3, 0, 1.7f), 0.3f},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier agents stay in the scene, only inactive, and the warning is looked up by name, so
    // each case needs a name of its own.
    const std::string name = "Lost" + std::to_string(n++);
    NavMeshAgent* agent = Agent(name, Vec3(-1, 0, -2));
    // Created before the first SetDestination and alive to the end of the case, so the count
    // covers that call and every repeat.
    WarningCapture warnings;
    ASSERT_TRUE(agent->SetDestination(c.target));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_LT(Flat(agent->pathEndPosition(), c.expectedEnd), c.tolerance);
    // Sent there again every frame, as customers re-target: it still stops, and says so once.
    ASSERT_TRUE(StepUntil(
        [&] {
          agent->SetDestination(c.target);
          return agent->remainingDistance() < 0.1f && glm::length(agent->velocity()) < 0.05f;
        },
        60 * 20));
    Step(30);
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
    EXPECT_LT(Flat(agent->node().position(), agent->pathEndPosition()), 0.1f);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_EQ(warnings.Count("\"" + name + "\": destination"), 1);
    // Taken out so that the next agent walks alone.
    agent->node().SetActive(false);
  }
}

TEST_F(NavMeshAgentTest, TwoAgentsInACorridorPassEachOtherAndTheLessImportantOneGivesWay) {
  Floor(3, 12);
  ASSERT_TRUE(nav().Build());
  struct Case {
    int priorityA, priorityB;
    bool aKeepsItsLine, bKeepsItsLine;
  };
  // The lower number is the more important: 0 holds its line against 50, while 99 yields to it.
  // Equal priorities make both swerve.
  const Case cases[] = {{50, 50, false, false}, {0, 50, true, false}, {99, 50, false, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "priorities " << c.priorityA << " and " << c.priorityB);
    NavMeshAgent* a = Agent("A" + std::to_string(n), Vec3(0, 0, -5));
    // Nearly head on, but 0.05 to the side, so swerveB is measured from x = 0.05 and not from 0.
    NavMeshAgent* b = Agent("B" + std::to_string(n++), Vec3(0.05f, 0, 5));
    a->avoidancePriority = c.priorityA;
    b->avoidancePriority = c.priorityB;
    ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 5)));
    ASSERT_TRUE(b->SetDestination(Vec3(0.05f, 0, -5)));
    float closest = std::numeric_limits<float>::max();
    float swerveA = 0, swerveB = 0;
    const bool passed = StepUntil(
        [&] {
          closest = std::min(closest, Flat(a->node().position(), b->node().position()));
          swerveA = std::max(swerveA, std::abs(a->node().position().x));
          swerveB = std::max(swerveB, std::abs(b->node().position().x - 0.05f));
          return a->remainingDistance() < 0.1f && b->remainingDistance() < 0.1f;
        },
        60 * 30);
    EXPECT_TRUE(passed);
    EXPECT_GT(closest, 0.5f) << "they brushed past, not through each other";
    // Compares two truth values, so it checks both ways: an agent not meant to keep its line must
    // swerve by at least 0.1.
    EXPECT_EQ(swerveA < 0.1f, c.aKeepsItsLine) << swerveA;
    EXPECT_EQ(swerveB < 0.1f, c.bKeepsItsLine) << swerveB;
    a->node().SetActive(false);
    b->node().SetActive(false);
  }
}

TEST_F(NavMeshAgentTest, WarpStopResetAndDisable) {
  Floor(10, 10);
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* agent = Agent("Cashier", Vec3(-4, 0, 0));

  // Warp lands on the mesh and drops the path; far from any mesh it fails and nothing moves.
  ASSERT_TRUE(agent->SetDestination(Vec3(4, 0, 0)));
  ASSERT_TRUE(agent->Warp(Vec3(-3, 0.6f, -3)));
  EXPECT_FALSE(agent->hasPath());
  // An agent without a path reports 0, which Settle would take for arrival. That is why
  // SetDestination is asserted before each Settle.
  EXPECT_EQ(agent->remainingDistance(), 0);
  EXPECT_NEAR(agent->node().position().y, 0, 0.05f);
  EXPECT_FALSE(agent->Warp(Vec3(50, 0, 50)));
  EXPECT_FALSE(agent->SetDestination(Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 0)));
  EXPECT_LT(Flat(agent->node().position(), Vec3(-3, 0, -3)), 0.01f);

  // Stopped, it brakes and keeps its path; cleared, it walks on.
  ASSERT_TRUE(agent->SetDestination(Vec3(3, 0, -3)));
  Step(30);
  agent->isStopped = true;
  Step(60);
  // Taken after 60 frames of braking; the next 30 then show that it stands still and does not
  // creep.
  const Vec3 held = agent->node().position();
  Step(30);
  EXPECT_LT(Flat(agent->node().position(), held), 0.01f);
  EXPECT_TRUE(agent->hasPath());
  agent->isStopped = false;
  ASSERT_TRUE(Settle(agent));
  EXPECT_LT(Flat(agent->node().position(), Vec3(3, 0, -3)), 0.1f);

  // ResetPath stops it short.
  ASSERT_TRUE(agent->SetDestination(Vec3(3, 0, 3)));
  Step(30);
  agent->ResetPath();
  Step(60);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_LT(glm::length(agent->velocity()), 0.01f);
  // It set out from z = -3 for z = 3, so staying below 2 shows it was halted on the way and did
  // not simply arrive.
  EXPECT_LT(agent->node().position().z, 2.0f);

  // Disabled it leaves the crowd and refuses destinations; enabled again it stands where its
  // node was moved meanwhile.
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination(Vec3(0, 0, 0)));
  EXPECT_EQ(nav().stats().agentsOnMesh, 0);
  agent->node().SetPosition(Vec3(-2, 0, 2));
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination(Vec3(2, 0, 2)));
  // From the node's new place at x = -2 to 2 is 4; measured from where it was disabled, near (3,
  // 0), it would be shorter.
  EXPECT_NEAR(agent->remainingDistance(), 4, 0.05f);

  // Moved by hand while walking (a pool handing it out): it walks on from there.
  Step(10);
  agent->node().SetPosition(Vec3(-4, 0, -4));
  Step();
  // One frame is enough to take up the new place: from (-4, -4) to (2, 2) is 8.5, while the walk
  // it was on was only 4 long.
  EXPECT_GT(agent->remainingDistance(), 8.0f);
  ASSERT_TRUE(Settle(agent));
  EXPECT_LT(Flat(agent->node().position(), Vec3(2, 0, 2)), 0.1f);
}

}  // namespace
