#pragma once
// The game as the benchmarks drive it: a saved store of a given size, the gameplay scene started
// on it, customers sent in, and the few facts the benchmarks check. Every game header the
// benchmarks need is included by BenchGame.cpp alone.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Engine;
class PrefStore;
}  // namespace engine

namespace grocer::bench {

/// The store of the large-store benchmarks: every section bought, store level 5, the tutorial
/// done and the review given (its popup would stop the clock), fully stocked shelves of the
/// basic kind in five rows, boxes on the floor by the door, and two hired cashiers serving the
/// checkouts so customers keep coming and going.
struct StoreSave {
  int shelves = 200;
  int boxes = 30;
  bool cashiers = true;
};
inline constexpr int kMaxShelves = 200;

void WriteStore(engine::PrefStore& prefs, const StoreSave& save);

/// Registers the game's components, loads the gameplay scene and runs its first frame (which
/// rebuilds the saved store). Empty on success, else what went wrong.
std::string StartGameplay(engine::Engine& eng);
/// As StartGameplay, with the built-in player on from a fresh install.
std::string StartAutoplay(engine::Engine& eng);

/// Opens the store's sign, as its button does: the day clock runs from then on.
void OpenStore();
/// Lets `n` customers be out at once (inside and on the street) and sends `n` in through the
/// door now.
void SendCustomers(int n);
/// Stops new customers from coming.
void NoMoreCustomers();

int ShelvesInStore();
int BoxesInStore();
int CustomersInside();
int CashiersWorking();
int64_t CustomersServed(engine::Engine& eng);
/// The day clock's hour.
double DayHour();
/// Days completed, or nothing without a running gameplay scene.
std::optional<int> CompletedDays(engine::Engine& eng);
/// Everything the game saves, as quitting saves it (not flushed).
void SaveGame();

}  // namespace grocer::bench
