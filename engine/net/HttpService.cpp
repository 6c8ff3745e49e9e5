/*
 * Runs HTTP exchanges on worker threads and hands the results back to the frame loop. Send()
 * queues a job, a worker performs it without holding the lock and queues an answer, and
 * DeliverAnswers() runs the callback. mutex_ guards the two queues, running_ and stopping_;
 * pending_ and nextId_ are used outside it, so Send() and DeliverAnswers() belong on one thread.
 */
#include "engine/net/HttpService.h"

#include <chrono>

#include "engine/net/HttpClient.h"

namespace engine {

HttpService::HttpService(Engine& engine) : engine_(engine) {
  systemId_ = engine_.AddSystem(FramePhase::Input, 0, [this] { DeliverAnswers(); });
}

HttpService::~HttpService() {
  engine_.RemoveSystem(systemId_);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
    for (auto& [id, cancel] : running_) cancel->store(true);
  }
  wake_.notify_all();
  // The lock is released by now, because a worker inside a transfer must take it once more before
  // it can return.
  for (auto& w : workers_) w.join();
}

uint64_t HttpService::Send(HttpRequest request, Callback done) {
  const uint64_t id = nextId_++;
  ++pending_;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{id, std::move(request), std::move(done), std::make_shared<std::atomic<bool>>(false)});
    if (workers_.empty()) StartWorkers();
  }
  wake_.notify_one();
  return id;
}

void HttpService::Cancel(uint64_t id) {
  std::lock_guard lock(mutex_);
  for (auto& job : jobs_)
    if (job.id == id) job.cancel->store(true);
  for (auto& [runningId, cancel] : running_)
    if (runningId == id) cancel->store(true);
}

bool HttpService::WaitForWorkers(double timeoutSeconds) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                        [this] { return jobs_.empty() && running_.empty(); });
}

void HttpService::DeliverAnswers() {
  std::deque<Answer> arrived;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the queue under the lock and lets the callbacks run without it, so a
    // callback may call Send() or Cancel() without deadlocking.
    arrived.swap(answers_);
  }
  for (auto& a : arrived) {
    --pending_;
    if (a.done) a.done(a.response);
  }
}

void HttpService::StartWorkers() {
  for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

void HttpService::WorkerLoop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Popped and listed under one lock, so Cancel() finds the job either in jobs_ or in running_.
    running_.emplace_back(job.id, job.cancel);
    lock.unlock();

    HttpResponse response;
    if (job.cancel->load()) {
      response.error = HttpError::Cancelled;
      response.errorText = "cancelled";
    } else {
      response = HttpClient::Perform(job.request, job.cancel.get());
    }

    lock.lock();
    std::erase_if(running_, [&](const auto& r) { return r.first == job.id; });
    if (!stopping_) answers_.push_back(Answer{std::move(job.done), std::move(response)});
    if (jobs_.empty() && running_.empty()) idle_.notify_all();
  }
}

}  // namespace engine
