/*
 * Holds small scripted scenes built as coroutines. In the largest, an NPC repeats a chore until
 * the player is near, then plays a monologue that reacts to the player's distance. Another plays a
 * conversation and logs its end, and a third sends a group of navigators through three legs, using
 * a shared arrival counter to know when a leg is done. The save-state class has empty handlers.
 */
#include "game/devtools/sequences/test_sequences.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(TestScriptedSequenceDaverudBeanStory, VPSequenceBigCoroutine) {
  VP_FIELDS(beanSortingHumming_ae, noticePlayerDist, beanMonologueFinishedThreshold,
            playerWalkAwayDist, beanCans, beanMonologueDialogue, beanMonologueEndDialogue,
            beanMonologueInterruptDialogue);
}
VP_DESCRIBE(TestEscapeSSO, Component) {}
VP_DESCRIBE(Sequence_A_Test, VPSequenceBigCoroutine) { VP_FIELDS(myConvo, doTheThing, myBark); }
VP_DESCRIBE(TestNpcScriptedSequence, Component) {
  VP_FIELDS(navigators, baseOfElevatorTarget, loftTarget);
}

namespace {

// How long the hand takes each way with a can.
constexpr float kCanCarryDuration = 0.2f;
// How long Daverud holds a can, and rests after putting it back.
constexpr float kCanHoldDuration = 0.4f;

}  // namespace

Ref<VPScriptedSequence> TestScriptedSequenceDaverudBeanStory::ExecuteSequenceStart() {
  // Looked up before the base class takes over, because SequenceBody ends at once when daverudNpc
  // is null.
  VPDirectory::GetReference(NpcIdentity::Daverud, daverudNpc);
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

// Without player globals or a player root the result is the world origin, and IsPlayerWithin then
// measures from there.
Vec3 TestScriptedSequenceDaverudBeanStory::PlayerRootPosition() const {
  const Ref<Transform> root = VPPlayerGlobals::I ? VPGlobals::GetPlayerRoot() : nullptr;
  return root ? root->GetPosition() : Vec3::Zero();
}

bool TestScriptedSequenceDaverudBeanStory::IsPlayerWithin(float distance) const {
  const Vec3 daverud = daverudNpc->GetTransform()->GetPosition();
  // Compares squares, which spares a square root: a distance of 2.5 is tested as 6.25. A player at
  // exactly that distance is not within it.
  return DistanceSquared(PlayerRootPosition(), daverud) < distance * distance;
}

Ref<VPObject> TestScriptedSequenceDaverudBeanStory::ChooseNextBeanCan() {
  // Empty entries in the list are not counted, so a list of three with two unset is refused.
  const auto set = std::ranges::count_if(
      beanCans, [](const Ref<VPObject>& can) { return static_cast<bool>(can); });
  if (set < 2) {
    Log::Error("Error! Need more than 1 bean can, have {}", beanCans.size());
    return nullptr;
  }
  // Drawn among the others only: a list naming one can twice would leave none to draw otherwise.
  std::vector<Ref<VPObject>> others;
  // With the list A, B, A and A current, only B is left to draw. On the first pick currentBeanCan
  // is null, so every set can qualifies.
  for (const Ref<VPObject>& can : beanCans) {
    if (can && can != currentBeanCan) others.push_back(can);
  }
  if (others.empty()) {
    Log::Error("Error! Need more than 1 bean can, have {}", beanCans.size());
    return nullptr;
  }
  // The upper bound is the size itself, so this relies on Range leaving it out: three cans give an
  // index from 0 to 2.
  return others[Random::Range(0, static_cast<int>(others.size()))];
}

Routine TestScriptedSequenceDaverudBeanStory::SequenceBody() {
  if (!daverudNpc) {
    Log::Error("{}: Daverud is not here to sort his beans", GetName());
    co_return;
  }
  // The emitter is kept so that C_TellStory can silence it.
  if (beanSortingHumming_ae) humming = beanSortingHumming_ae->PlayEvent(daverudNpc->GetTransform());
  while (true) {
    // Distance is checked only between cans. A player who arrives while a can is being handled is
    // noticed after it has been put back. The sequence ends after the story, or when no can is to
    // be had.
    if (IsPlayerWithin(noticePlayerDist)) {
      co_yield Run(C_TellStory());
      co_return;
    }
    currentBeanCan = ChooseNextBeanCan();
    if (!currentBeanCan) co_return;
    co_yield Run(C_SortNextCan());
  }
}

Routine TestScriptedSequenceDaverudBeanStory::C_TellStory() {
  if (humming) humming->Stop();
  const Ref<BaseNpcLocomotion> locomotion = daverudNpc->locomotion;
  if (locomotion) {
    // Drops any walk still in progress before the gaze is turned to the player.
    locomotion->CancelTask();
    if (const Ref<NpcAttentionController> lookAt = locomotion->GetLookAt()) {
      const bool flatScreen = VPGlobals::I && VPGlobals::I->currentGameMode == VPGameMode::NonVr;
      const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform();
      const Ref<Transform> root = VPPlayerGlobals::I ? VPGlobals::GetPlayerRoot() : nullptr;
      // In flat-screen play, or with no tracked head, the root is the target; otherwise it is the
      // head.
      lookAt->SetTarget(VPSpatialTarget(flatScreen || !head ? root : head));
    }
  }
  const float start = Time::Now();
  const DialogueInstancePtr monologue =
      daverudNpc->dialogueSource->PlayDialogueImmediately(beanMonologueDialogue);
  bool storyFinished = false;
  while (monologue && monologue->IsPlayingOrInterrupted()) {
    // Time runs from the start of the monologue, also while the player is away, but the flag is
    // set only with the player in range. With a threshold of 10 s, someone who leaves at 4 s and
    // returns at 12 s sets it on return. Once set, it stays set even if the player leaves again.
    if (IsPlayerWithin(playerWalkAwayDist)) {
      if (Time::Now() - start > beanMonologueFinishedThreshold) storyFinished = true;
    } else if (!hasDoneDistanceInterrupt && beanMonologueInterruptDialogue) {
      // The flag is set only when the interruption was accepted, so a refused one is tried again
      // next frame. It is a member that nothing here resets, so an accepted interruption is not
      // repeated.
      if (monologue->TryInterrupt(beanMonologueInterruptDialogue)) hasDoneDistanceInterrupt = true;
    }
    co_yield Wait::NextFrame();
  }
  if (storyFinished && beanMonologueEndDialogue) {
    co_yield daverudNpc->dialogueSource->PlayAndAwaitDialogue(beanMonologueEndDialogue);
  }
}

Routine TestScriptedSequenceDaverudBeanStory::C_SortNextCan() {
  const Ref<VPObject> can = currentBeanCan;
  if (const Ref<BaseNpcLocomotion> locomotion = daverudNpc->locomotion) {
    co_yield locomotion->AssignAndAwaitMovementTask(VPSpatialTarget(can->GetTransform()), true);
    if (const Ref<NpcAttentionController> lookAt = locomotion->GetLookAt()) {
      // Aims at the position and not the transform, so the gaze stays on the spot when the hand
      // lifts the can away.
      lookAt->SetTarget(VPSpatialTarget(can->GetTransform()->GetPosition()));
    }
  }
  // The can is checked again because the walk takes time and it may be gone by now. Without a
  // usable first hand, sorting is just the walk and the look.
  if (daverudNpc->hands.empty() || !daverudNpc->hands[0] || !can) co_return;
  const Ref<NpcHand> hand = daverudNpc->hands[0];
  // Must be read before the grab moves the can, as this is where it is put back.
  const Vec3 stood = can->GetTransform()->GetPosition();
  co_yield hand->GrabAndBringTo(*can, VPSpatialTarget(hand->GetCloseToBodyAnchor()),
                                kCanCarryDuration);
  co_yield Delay(kCanHoldDuration);
  co_yield hand->BringToAndDrop(VPSpatialTarget(stood), kCanCarryDuration);
  co_yield Delay(kCanHoldDuration);
}

void TestEscapeSSO::OnObjectEnabled(PlazaEscapeSaveData&) {}

void TestEscapeSSO::OnDataUpdated(PlazaEscapeSaveData&) {}

void Sequence_A_Test::EveryFrame() {
  if (Input::WasKeyPressed(Key::G)) TryStartSequence(false);
}

Routine Sequence_A_Test::SequenceBody() {
  // Resumes when the conversation is over, so the log line marks its end.
  co_yield myConvo->PlayAndAwait(this);
  Log::Info("convo ended");
}

void TestNpcScriptedSequence::WhenStarted() {
  // Kept in the same order as navigators, because the last leg of C_Loop pairs the two lists by
  // index.
  originalAgentPositions.clear();
  for (const Ref<BaseNpcLocomotion> navigator : navigators) {
    originalAgentPositions.push_back(navigator->GetTransform()->GetPosition());
  }
  GlobalCoroutineContainer::AddThread(C_Loop(), this);
}

void TestNpcScriptedSequence::Send(BaseNpcLocomotion& navigator, VPSpatialTarget goal) {
  const Ref<TestNpcScriptedSequence> self = this;
  // The result passed to the callback is ignored, so a walk counts however it ended and the loop
  // does not wait on it for ever. The check covers this component being gone by then.
  navigator.AssignMovementTask(goal, false, [self](bool) {
    if (self) ++self->arrived;
  });
}

Routine TestNpcScriptedSequence::C_Loop() {
  // With no navigators this holds at once, and the loop just passes through its pauses.
  const auto all = [this] { return arrived >= static_cast<int>(navigators.size()); };
  while (true) {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(0.4f, this);
    // Reset before sending, not after, so that an arrival reported straight away still counts for
    // this leg.
    arrived = 0;
    for (const Ref<BaseNpcLocomotion> navigator : navigators)
      Send(*navigator, baseOfElevatorTarget);
    co_yield Wait::Until(all);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(1.0f, this);

    arrived = 0;
    for (size_t i = 0; i < navigators.size(); ++i) {
      Send(*navigators[i], loftTarget);
      // Navigators go up one at a time: each waits for the end of the walk before it. With three
      // of them the waits are for 1, 2 and 3 arrivals. The number is captured by value, since the
      // condition is tested again later.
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
