#pragma once
// Asynchronous HTTP for the frame loop. Requests run on a few worker threads, so a slow or
// silent server never holds up a frame; each answer is handed back through one locked queue and
// its callback runs on the main thread, in the Input phase of a later frame, in the order the
// answers arrived. Callbacks never run after the service (the engine) is gone: destruction
// aborts the transfers still running and drops their answers.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class HttpService final : public EngineService {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  explicit HttpService(Engine& engine);
  ~HttpService() override;
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  static HttpService& Of(Engine& engine) { return engine.RequireService<HttpService>(); }

  /// Starts `request`; `done` (may be empty) runs on the main thread once the exchange ends.
  /// Returns an id for Cancel.
  uint64_t Send(HttpRequest request, Callback done);
  /// Aborts a request still running; its callback then runs with HttpError::Cancelled.
  void Cancel(uint64_t id);
  /// Requests whose callback has not run yet.
  int pending() const { return pending_; }
  /// Blocks until no exchange is running on a worker (answers may wait in the queue), at most
  /// `timeoutSeconds`; true when idle. For tests and shutdown paths, never for frames.
  bool WaitForWorkers(double timeoutSeconds);
  /// Runs the callbacks of the answers that have arrived; the Input phase calls this.
  void DeliverAnswers();

 private:
  struct Job {
    uint64_t id;
    HttpRequest request;
    Callback done;
    std::shared_ptr<std::atomic<bool>> cancel;
  };
  struct Answer {
    Callback done;
    HttpResponse response;
  };
  void StartWorkers();
  void WorkerLoop();

  static constexpr int kWorkers = 3;
  Engine& engine_;
  int systemId_ = 0;
  int pending_ = 0;
  uint64_t nextId_ = 1;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  std::vector<std::pair<uint64_t, std::shared_ptr<std::atomic<bool>>>> running_;
  std::deque<Answer> answers_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace engine
