#include "engine/base/jobs.h"

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>

#include "engine/base/log.h"

namespace vp {

struct JobHandle::Job {
  // A body that threw fails `Complete`; in a loop that nobody completed, it is logged instead.
  ~Job() {
    try {
      group.wait();
    } catch (const std::exception& error) {
      Log::Error("A parallel loop failed: {}", error.what());
    }
  }

  tbb::task_group group;
};

JobHandle JobHandle::ParallelFor(int count, int batchSize, std::function<void(int)> body,
                                 std::initializer_list<JobHandle> after) {
  for (JobHandle dependency : after) dependency.Complete();

  // Waking a worker costs more than a single batch does.
  batchSize = std::max(batchSize, 1);
  if (count <= batchSize) {
    for (int i = 0; i < count; ++i) body(i);
    return {};
  }

  JobHandle handle;
  handle.job = std::make_shared<Job>();
  handle.job->group.run([count, batchSize, body = std::move(body)] {
    tbb::parallel_for(tbb::blocked_range<int>(0, count, batchSize), [&](const auto& range) {
      for (int i = range.begin(); i < range.end(); ++i) body(i);
    });
  });
  return handle;
}

void JobHandle::Complete() {
  if (const std::shared_ptr<Job> waited = std::exchange(job, nullptr)) waited->group.wait();
}

}  // namespace vp
