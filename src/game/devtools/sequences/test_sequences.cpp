#include "game/devtools/sequences/test_sequences.h"

#include "engine/input/input.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/npc/locomotion/base_npc_locomotion.h"

namespace vp {

VP_DESCRIBE(Sequence_A_Test, VPSequenceBigCoroutine) { VP_FIELDS(myConvo, doTheThing, myBark); }
VP_DESCRIBE(TestNpcScriptedSequence, Component) {
  VP_FIELDS(navigators, baseOfElevatorTarget, loftTarget);
}

void Sequence_A_Test::EveryFrame() {
  if (Input::WasKeyPressed(Key::G)) TryStartSequence(false);
}

Routine Sequence_A_Test::SequenceBody() {
  co_yield myConvo->PlayAndAwait(this);
  Log::Info("convo ended");
}

void TestNpcScriptedSequence::WhenStarted() {
  originalAgentPositions.clear();
  for (const Ref<BaseNpcLocomotion> navigator : navigators) {
    originalAgentPositions.push_back(navigator->GetTransform()->GetPosition());
  }
  GlobalCoroutineContainer::AddThread(C_Loop(), this);
}

void TestNpcScriptedSequence::Send(BaseNpcLocomotion& navigator, VPSpatialTarget goal) {
  const Ref<TestNpcScriptedSequence> self = this;
  navigator.AssignMovementTask(goal, false, [self](bool) {
    if (self) ++self->arrived;
  });
}

Routine TestNpcScriptedSequence::C_Loop() {
  const auto all = [this] { return arrived >= static_cast<int>(navigators.size()); };
  while (true) {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(0.4f, this);
    arrived = 0;
    for (const Ref<BaseNpcLocomotion> navigator : navigators)
      Send(*navigator, baseOfElevatorTarget);
    co_yield Wait::Until(all);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(1.0f, this);

    arrived = 0;
    for (size_t i = 0; i < navigators.size(); ++i) {
      Send(*navigators[i], loftTarget);
      const int expected = static_cast<int>(i) + 1;
      co_yield Wait::Until([this, expected] { return arrived >= expected; });
    }
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(1.0f, this);

    arrived = 0;
    for (size_t i = 0; i < navigators.size(); ++i) Send(*navigators[i], originalAgentPositions[i]);
    co_yield Wait::Until(all);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(1.5f, this);
  }
}

}  // namespace vp
