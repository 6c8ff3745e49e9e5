#pragma once
// What a frame benchmark checks about the frames it timed: that game time advanced by the frames
// it ran, and that the walking agents moved. A benchmark of a paused game (a popup holding the
// time scale at 0) or of a crowd standing still measures nothing and fails.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <unordered_map>

#include "bench/BenchMetric.h"
#include "engine/app/Engine.h"
#include "engine/app/SceneManager.h"
#include "engine/app/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneNode.h"

namespace grocer::bench {

class FrameProbe {
 public:
  explicit FrameProbe(engine::Engine& eng) : eng_(eng) {
    gameTime_ = eng.time().time();
    frames_ = eng.time().frameCount();
    places_ = AgentPlaces();
  }

  /// Agents on the mesh, by agent, where the crowd has them now.
  std::unordered_map<const engine::NavMeshAgent*, engine::Vec3> AgentPlaces() const {
    std::unordered_map<const engine::NavMeshAgent*, engine::Vec3> out;
    eng_.scenes().active().ForEachNode(
        [&out](engine::SceneNode& n) {
          if (auto* a = n.GetComponent<engine::NavMeshAgent>(); a && a->isActiveAndEnabled() && a->isOnNavMesh())
            out.emplace(a, a->nextPosition());
        },
        false);
    return out;
  }

  /// Agents that stand at least 5 cm from where they stood at the start (or came or went).
  int MovedAgents() const {
    int moved = 0;
    const auto now = AgentPlaces();
    for (const auto& [agent, at] : now) {
      auto it = places_.find(agent);
      if (it == places_.end() || glm::distance(it->second, at) > 0.05f) ++moved;
    }
    for (const auto& [agent, at] : places_)
      if (!now.count(agent)) ++moved;
    return moved;
  }

  /// Game seconds since the start.
  double GameSeconds() const { return eng_.time().time() - gameTime_; }
  uint64_t Frames() const { return eng_.time().frameCount() - frames_; }

  /// Fails the benchmark unless the game clock ran through every frame and, when `minMoved` is
  /// above 0, at least that many agents moved. Returns whether it passed.
  bool Check(benchmark::State& state, const std::string& what, int minMoved) const {
    const uint64_t frames = Frames();
    const double expected = static_cast<double>(frames) * eng_.options().manualFrameSeconds;
    if (frames == 0 || !(GameSeconds() > 0.99 * expected)) {
      Fail(state, what + ": game time advanced " + std::to_string(GameSeconds()) + " s over " + std::to_string(frames) +
                      " frames (the game is paused)");
      return false;
    }
    const int moved = MovedAgents();
    state.counters["moved_agents"] = moved;
    if (moved < minMoved) {
      Fail(state, what + ": " + std::to_string(moved) + " agents moved over the timed frames, fewer than " +
                      std::to_string(minMoved));
      return false;
    }
    return true;
  }

 private:
  engine::Engine& eng_;
  double gameTime_ = 0;
  uint64_t frames_ = 0;
  std::unordered_map<const engine::NavMeshAgent*, engine::Vec3> places_;
};

}  // namespace grocer::bench
