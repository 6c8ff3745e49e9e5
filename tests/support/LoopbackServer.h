#pragma once
// An HTTP server on 127.0.0.1 at a port the OS picks, serving from a thread of its own while it
// lives; for tests of the HTTP clients. Routes are set before Start. A gate lets a handler hold
// its answer until the test opens it, so "the answer arrives at 2 s" can be played on a manual
// clock.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace grocer::testing {

class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& server() { return server_; }

  /// Binds and starts serving; returns the port.
  int Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Connections queue from the bind on; stop() only works once the loop runs.
    while (!server_.is_running()) std::this_thread::yield();
    return port_;
  }
  void Stop() {
    OpenGate();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  /// Handlers call this to wait until the test opens the gate (or the server stops).
  void WaitAtGate() {
    std::unique_lock lock(mutex_);
    gateCv_.wait(lock, [this] { return gateOpen_; });
  }
  void OpenGate() {
    {
      std::lock_guard lock(mutex_);
      gateOpen_ = true;
    }
    gateCv_.notify_all();
  }
  void CloseGate() {
    std::lock_guard lock(mutex_);
    gateOpen_ = false;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable gateCv_;
  bool gateOpen_ = true;
};

/// A port on 127.0.0.1 where nothing listens (bound, then closed again).
inline int ClosedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  ::close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace grocer::testing
