// Desktop notifications against a private session bus the test starts (dbus-daemon with fixed
// arguments on a socket in a temporary folder): shown when a notification service owns the name,
// logged when none does.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/desktop/DesktopNotifier.h"
#include "tests/support/EngineTest.h"

// Runs a DesktopNotifier against a message bus that belongs to the test, first with no
// notification service on it and then with a fake one. PrivateBus starts the daemon and points the
// environment at it, so it has to exist before a notifier is made. FakeNotificationService answers
// Notify calls on its own thread and keeps what it was sent. NotificationLog collects log lines,
// which is how the test learns that a Show() has been dealt with.
extern char** environ;

namespace {

// A session bus of the test's own; the notifier finds it through DBUS_SESSION_BUS_ADDRESS.
class PrivateBus {
 public:
  explicit PrivateBus(const std::filesystem::path& dir) {
    socket_ = (dir / "bus").string();
    address_ = "unix:path=" + socket_;
    const std::string addressArg = "--address=" + address_;
    char* args[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>("--session"), const_cast<char*>("--nofork"),
                    const_cast<char*>(addressArg.c_str()), nullptr};
    // After a failed spawn the pid is not defined, so it is set to 0, which running() and the
    // destructor take as no daemon.
    if (posix_spawnp(&pid_, "dbus-daemon", nullptr, nullptr, args, environ) != 0) pid_ = 0;
    // The daemon needs a moment to create its socket. The wait is at most 500 * 10 ms = 5 s and is
    // skipped when the spawn failed.
    for (int i = 0; i < 500 && pid_ && !std::filesystem::exists(socket_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
  }
  ~PrivateBus() {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!pid_) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waits for the daemon to exit, so that no zombie process is left and the socket's folder can
    // be removed afterwards.
    waitpid(pid_, &status, 0);
  }
  bool running() const { return pid_ && std::filesystem::exists(socket_); }
  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = 0;
  std::string socket_;
  std::string address_;
};

// Owns org.freedesktop.Notifications on the bus and records each Notify's summary and body.
class FakeNotificationService {
 public:
  explicit FakeNotificationService(const std::string& address) {
    sd_bus_new(&bus_);
    sd_bus_set_address(bus_, address.c_str());
    sd_bus_set_bus_client(bus_, 1);
    sd_bus_start(bus_);
    // The handler is in place before the name is requested, so a caller that finds the name also
    // finds an object that answers.
    sd_bus_add_object(bus_, nullptr, "/org/freedesktop/Notifications", &OnMessage, this);
    sd_bus_request_name(bus_, "org.freedesktop.Notifications", 0);
    // From here until the join only this thread touches the bus connection, as an sd-bus
    // connection must not be used from two threads at once.
    thread_ = std::thread([this] {
      while (!stop_) {
        // A positive result means something was processed and more may be queued, so the queue is
        // emptied before waiting.
        if (sd_bus_process(bus_, nullptr) > 0) continue;
        // The time is in microseconds: 50 ms, which bounds how long the destructor waits for stop_
        // to be noticed.
        sd_bus_wait(bus_, 50'000);
      }
    });
  }
  ~FakeNotificationService() {
    stop_ = true;
    // The thread has to be finished before the connection it uses is closed.
    thread_.join();
    sd_bus_flush_close_unref(bus_);
  }
  std::vector<std::string> shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }

 private:
  static int OnMessage(sd_bus_message* m, void* user, sd_bus_error*) {
    // Returning 0 leaves other messages, such as the bus's own, to the library's default handling.
    if (!sd_bus_message_is_method_call(m, "org.freedesktop.Notifications", "Notify")) return 0;
    auto* self = static_cast<FakeNotificationService*>(user);
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    uint32_t replaces = 0;
    // Reads the first five arguments of Notify. The actions, hints and timeout that follow are not
    // needed and stay unread.
    sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body);
    {
      std::lock_guard lock(self->mutex_);
      self->shown_.push_back(std::string(app) + "|" + summary + "|" + body);
    }
    // Notify answers with the notification's id as an unsigned integer. The test does not depend
    // on the value 7.
    return sd_bus_reply_method_return(m, "u", 7u);
  }

  sd_bus* bus_ = nullptr;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> shown_;
};

// Collects info lines about notifications.
struct NotificationLog {
  NotificationLog() {
    sink = engine::Logger::Instance().AddSink([this](engine::LogLevel, const std::string& line) {
      if (line.find("notification") == std::string::npos) return;
      std::lock_guard lock(mutex);
      lines.push_back(line);
    });
  }
  ~NotificationLog() { engine::Logger::Instance().RemoveSink(sink); }
  // Polls for up to 5 s and returns false on a timeout. The lock is released before each sleep so
  // that the sink can add lines meanwhile.
  bool WaitFor(const std::string& fragment) {
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard lock(mutex);
        for (const auto& l : lines)
          if (l.find(fragment) != std::string::npos) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  int sink;
  std::mutex mutex;
  std::vector<std::string> lines;
};

TEST(DesktopNotifierTest, ShownByARunningServiceElseLogged) {
  grocer::testing::TempDir dir;
  PrivateBus bus(dir.path());
  if (!bus.running()) GTEST_SKIP() << "dbus-daemon is not installed (scripts/bootstrap installs it)";
  NotificationLog log;
  {
    engine::DesktopNotifier nobody("Grocer test");
    nobody.Show("Grocer", "Nobody listens");
    EXPECT_TRUE(log.WaitFor("no desktop notification service running): Grocer: Nobody listens"));
  }
  // The first notifier is already gone by now, and the second is made only once the service owns
  // its name.
  FakeNotificationService service(bus.address());
  engine::DesktopNotifier notifier("Grocer test");
  notifier.Show("Grocer", "Your shelves are empty");
  // OnMessage() records a notification before it replies, so waiting for the success line first
  // keeps shown() from being read too early.
  ASSERT_TRUE(log.WaitFor("notification shown on the desktop: Grocer: Your shelves are empty"));
  EXPECT_EQ(service.shown(), std::vector<std::string>{"Grocer test|Grocer|Your shelves are empty"});
}

}  // namespace
