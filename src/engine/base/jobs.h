#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

namespace vp {

/// A parallel loop under way on the worker threads. Its body touches plain data only: no scene
/// objects, no log. The data must stay put until `Complete` has returned, so declare the handle
/// after it: the last copy of a handle completes its job.
class JobHandle {
 public:
  /// Runs `body(i)` for every i in 0..count-1, `batchSize` to a task, once all of `after` are done.
  static JobHandle ParallelFor(int count, int batchSize, std::function<void(int)> body,
                               std::initializer_list<JobHandle> after = {});

  /// Waits for the loop, and throws what a body threw. Does nothing on an empty or completed
  /// handle.
  void Complete();

 private:
  struct Job;
  std::shared_ptr<Job> job;
};

}  // namespace vp
