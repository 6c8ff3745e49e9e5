/*
 * Queues notifications and sends them one at a time over the user's session bus from a single
 * worker thread. Show adds to the queue and starts the worker on first use; WorkerLoop opens the
 * bus, takes notes off the queue, asks ServiceRunning and sends with Notify. The bus connection
 * belongs to the worker alone, while the queue and the stop flag are shared under the mutex.
 */
#include "engine/desktop/DesktopNotifier.h"

#include <systemd/sd-bus.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr uint64_t kBusTimeoutMicroseconds = 2'000'000;
constexpr const char* kService = "org.freedesktop.Notifications";

// Whether a notification service runs now; a service that would only be started on demand
// does not count.
bool ServiceRunning(sd_bus* bus) {
  sd_bus_error error{};  // SD_BUS_ERROR_NULL is a C compound literal
  sd_bus_message* reply = nullptr;
  // sd-bus stores a "b" value as a whole int, so a C++ bool would be too small here.
  int owned = 0;
  const int r = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "NameHasOwner", &error, &reply, "s", kService);
  if (r >= 0) sd_bus_message_read(reply, "b", &owned);
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
  return r >= 0 && owned;
}

// Sends Notify(app, replaces 0, no icon, summary, body, no actions, no hints, default expiry).
std::string Notify(sd_bus* bus, const std::string& app, const std::string& title, const std::string& body) {
  sd_bus_message* call = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error{};  // SD_BUS_ERROR_NULL is a C compound literal
  int r = sd_bus_message_new_method_call(bus, &call, kService, "/org/freedesktop/Notifications", kService, "Notify");
  // The arguments must match the signature one by one; the two zeros before -1 are the element
  // counts of the empty arrays.
  if (r >= 0)
    r = sd_bus_message_append(call, "susssasa{sv}i", app.c_str(), 0u, "", title.c_str(), body.c_str(), 0, 0, -1);
  if (r >= 0) r = sd_bus_call(bus, call, kBusTimeoutMicroseconds, &error, &reply);
  // Stays empty on success, which is how WorkerLoop tells the outcomes apart.
  std::string failure;
  if (r < 0) failure = error.message ? error.message : std::strerror(-r);
  sd_bus_message_unref(reply);
  sd_bus_message_unref(call);
  sd_bus_error_free(&error);
  return failure;
}

}  // namespace

DesktopNotifier::DesktopNotifier(std::string appName) : appName_(std::move(appName)) {}

DesktopNotifier::~DesktopNotifier() {
  {
    // Setting the flag under the mutex keeps the worker from missing it between testing its
    // condition and going to sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void DesktopNotifier::Show(std::string title, std::string body) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Note{std::move(title), std::move(body)});
    // Started under the lock, so calls from several threads still create one worker.
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
  }
  wake_.notify_one();
}

void DesktopNotifier::WorkerLoop() {
  sd_bus* bus = nullptr;
  const int opened = sd_bus_open_user(&bus);
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    Note note = std::move(queue_.front());
    queue_.pop_front();
    // The lock is released during bus traffic, so Show never waits for a slow service.
    lock.unlock();
    if (opened < 0 || !ServiceRunning(bus)) {
      LogInfo("notification (no desktop notification service running): {}: {}", note.title, note.body);
    } else if (const std::string failure = Notify(bus, appName_, note.title, note.body); !failure.empty()) {
      LogWarning("notification not shown ({}): {}: {}", failure, note.title, note.body);
    } else {
      LogInfo("notification shown on the desktop: {}: {}", note.title, note.body);
    }
    lock.lock();
  }
  lock.unlock();
  sd_bus_flush_close_unref(bus);
}

}  // namespace engine
