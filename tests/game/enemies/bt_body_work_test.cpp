#include "game/enemies/framework/bt_body_work.h"

#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "support/world_test.h"

namespace vp {
namespace {

Routine Forever() {
  for (;;) co_yield Wait::NextFrame();
}

class BTBodyWorkTest : public WorldTest {
 protected:
  // The same for every body whose tree actions register their work: the larva's and the boss's.
  template <class Body>
  static void ExpectEverythingEndsWithTheRun();
};

template <class Body>
void BTBodyWorkTest::ExpectEverythingEndsWithTheRun() {
  using TaskPtr = typename Body::TaskPtr;
  BTBodyWork<TaskPtr> work;
  const auto first = work.RegisterTask(std::make_shared<typename Body::BodyTask>());
  std::shared_ptr<typename Body::BodyTask> late;
  RoutineHandle lateRoutine;
  // Aborting the first registers more, as a finish callback that starts the next move would.
  first->onAbort.push_back([&](typename Body::BodyTask&) {
    late = work.RegisterTask(std::make_shared<typename Body::BodyTask>());
    lateRoutine = work.RegisterCoroutine(GlobalCoroutineContainer::AddGlobalThread(Forever()));
  });
  const RoutineHandle routine =
      work.RegisterCoroutine(GlobalCoroutineContainer::AddGlobalThread(Forever()));
  RunFrames(1);
  ASSERT_TRUE(routine.IsActive());

  work.EndRegisteredWork();
  EXPECT_NE(first->state, Body::TaskState::Running);
  ASSERT_TRUE(late);
  EXPECT_NE(late->state, Body::TaskState::Running)
      << "a task registered while the run ends still ends";
  EXPECT_FALSE(routine.IsActive());
  EXPECT_FALSE(lateRoutine.IsActive()) << "so does a routine";
  EXPECT_EQ(work.RegisteredTaskCount(), 0u);
  EXPECT_EQ(work.RegisteredRoutineCount(), 0u);
  // Ending twice, or with nothing registered, does nothing.
  work.EndRegisteredWork();
}

TEST_F(BTBodyWorkTest, EverythingATreeActionSetGoingEndsWithItsRunEvenWhatTheEndingRegisters) {
  Spawn<GlobalCoroutineContainer>();
  ExpectEverythingEndsWithTheRun<LarvaeBody>();
  ExpectEverythingEndsWithTheRun<BoardMechBody>();
}

}  // namespace
}  // namespace vp
