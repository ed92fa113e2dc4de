#pragma once
// A thread kept for the whole fuzzing run that does one job at a time for the inputs: a thread
// made and joined for every input costs more, under the sanitizers, than most inputs' own work.
// Made once and never destroyed (its thread waits for the next job until the process ends).
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace vx::vxfuzz {

class RunWorker {
 public:
  RunWorker() : thread_([this] { Loop(); }) {}
  RunWorker(const RunWorker&) = delete;
  RunWorker& operator=(const RunWorker&) = delete;

  // Hands Job to the thread; the job started before it must have been waited for.
  void Start(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      job_ = std::move(job);
      busy_ = true;
    }
    changed_.notify_all();
  }
  // Returns once the job started last is done.
  void Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
  }

 private:
  void Loop() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return job_ != nullptr; });
        job = std::exchange(job_, nullptr);
      }
      job();
      {
        std::lock_guard lock(mutex_);
        busy_ = false;
      }
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;
  bool busy_ = false;
  std::thread thread_;
};

}  // namespace vx::vxfuzz
