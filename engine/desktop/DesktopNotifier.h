#pragma once
// Shows notifications through the desktop's notification service (org.freedesktop.Notifications
// on the session bus, over sd-bus). The bus is spoken to on a worker thread of its own, so a
// busy or hung service never holds up a frame; the outcome is only logged. With no session bus,
// or no service owning the name, the notification is written to the log instead.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class DesktopNotifier {
 public:
  explicit DesktopNotifier(std::string appName);
  /// Waits for the notification being sent (bounded by the bus timeout); drops the rest.
  ~DesktopNotifier();
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  /// Queues a notification; returns at once.
  void Show(std::string title, std::string body);

 private:
  struct Note {
    std::string title;
    std::string body;
  };
  void WorkerLoop();

  std::string appName_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Note> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
