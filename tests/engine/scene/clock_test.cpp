/*
 * Checks what the clock tells physics steps, frames and routines under different steps, limits and
 * scales. A Watch writes each delta it sees to the probe's journal, and the tests compare the
 * journal's text, in which the order of entries counts too. A frame of RunFrames lasts 1/72 of a
 * second, shown as 0.0139.
 */
#include "engine/scene/frame.h"
#include "engine/scene/time_steps.h"
#include "probe.h"

namespace vp {
namespace {

/// Notes the delta that each hook and each kind of routine sees.
class Watch final : public Probe {
 public:
  // The label is taken by value: the coroutine outlives the call, and a reference to the caller's
  // temporary string would dangle at a later resume.
  Routine C_Frames(std::string label) {
    for (;;) {
      Note(fmt::format("{}{:.4f}", label, Time::Delta()));
      co_yield Wait::NextFrame();
    }
  }

  Routine C_Wait(Wait wait, std::string label) {
    co_yield wait;
    Note(label);
  }

 private:
  void EveryPhysicsStep() override { Note(fmt::format("step{:.4f}", Time::Delta())); }
  void EveryFrame() override { Note(fmt::format("frame{:.4f}", Time::Delta())); }
};

class Clock : public WorldTest {
 protected:
  // The watch member is built before this body runs, so whatever its first frame wrote is dropped
  // here.
  Clock() {
    RunFrames();
    Probe::TakeJournal();
  }

  Ref<Watch> watch = Spawn<Watch>("W");
};

TEST_F(Clock, InsideAPhysicsStepTheDeltaIsTheStep) {
  Time::SetPhysicsStep(1.0f / 144.0f);
  RunFrames();
  EXPECT_EQ(Probe::TakeJournal(), "W.step0.0069 W.step0.0069 W.frame0.0139");

  // A step now lasts two frames: the first frame runs none and the second runs one, ahead of its
  // frame hook.
  Time::SetPhysicsStep(1.0f / 36.0f);
  RunFrames(2);
  EXPECT_EQ(Probe::TakeJournal(), "W.frame0.0139 W.step0.0278 W.frame0.0139");
}

TEST_F(Clock, ALongFrameCountsOnlyAsTheLargestStep) {
  Time::SetMaxFrameStep(2.0f / 72.0f);
  const float before = Time::Now();
  // One second is cut to 2/72, which holds two steps; only the unscaled delta keeps the full
  // second.
  Frame::Run(1.0f);
  EXPECT_EQ(Probe::TakeJournal(), "W.step0.0139 W.step0.0139 W.frame0.0278");
  EXPECT_FLOAT_EQ(Time::Now() - before, 2.0f / 72.0f);
  EXPECT_FLOAT_EQ(Time::UnscaledDelta(), 1.0f);
}

/// Frames of a tenth of a second at 72 steps a second hold seven steps and a fifth: the fifths add
/// up, and every fifth frame runs eight. Each frame knows from its start how many it runs.
TEST_F(Clock, AFrameKnowsHowManyPhysicsStepsItRuns) {
  Time::SetMaxFrameStep(0.1f);
  std::vector<int> due, run;
  for (int frame = 0; frame < 10; ++frame) {
    Frame::Run(0.1f);
    due.push_back(Time::PhysicsStepsThisFrame());
    const std::string journal = Probe::TakeJournal();
    int steps = 0;
    for (size_t at = journal.find("step"); at != std::string::npos;
         at = journal.find("step", at + 1))
      ++steps;
    run.push_back(steps);
  }
  EXPECT_EQ(due, run);
  // Ten frames hold 72 steps: 8 * 7 + 2 * 8.
  EXPECT_EQ(std::ranges::count(run, 8), 2) << ::testing::PrintToString(run);
  Time::SetScale(0.0f);
  Frame::Run(0.1f);
  EXPECT_EQ(Time::PhysicsStepsThisFrame(), 0);
  Time::SetScale(1.0f);
}

TEST_F(Clock, AtScaleZeroFramesAndRoutinesGoOnWhilePhysicsAndScaledWaitsStandStill) {
  watch->StartRoutine(watch->C_Frames("routine"));
  watch->StartRoutine(watch->C_Wait(Wait::Seconds(0.1f), "scaled"));
  watch->StartRoutine(watch->C_Wait(Wait::RealSeconds(0.1f), "real"));
  Probe::TakeJournal();
  Time::SetScale(0.0f);
  const float before = Time::Now();
  RunSeconds(0.5f);
  const std::string journal = Probe::TakeJournal();
  // Routines resume after the frame hook of the same frame.
  EXPECT_TRUE(journal.starts_with("W.frame0.0000 W.routine0.0000 W.frame0.0000")) << journal;
  EXPECT_EQ(journal.find("step"), std::string::npos);
  EXPECT_EQ(journal.find("scaled"), std::string::npos);
  EXPECT_NE(journal.find("real"), std::string::npos);
  EXPECT_EQ(Time::Now(), before);

  Time::SetScale(1.0f);
  RunSeconds(0.2f);
  EXPECT_NE(Probe::TakeJournal().find("scaled"), std::string::npos);
}

TEST_F(Clock, TheScaleRefusesWhatIsNotANumber) {
  ExpectError("the time scale cannot be nan");
  Guarded(nullptr, "test", [] { Time::SetScale(NAN); });
  // A negative scale is not refused but raised to zero.
  Time::SetScale(-2.0f);
  EXPECT_EQ(Time::GetScale(), 0.0f);
}

}  // namespace
}  // namespace vp
