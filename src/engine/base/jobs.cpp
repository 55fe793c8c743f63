#include "engine/base/jobs.h"

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>

namespace vp {

struct JobHandle::Job {
  ~Job() { group.wait(); }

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
  if (job) job->group.wait();
  job = nullptr;
}

}  // namespace vp
