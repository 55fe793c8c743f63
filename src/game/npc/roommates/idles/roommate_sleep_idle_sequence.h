/*
 * Declares an idle that is entered through ExecuteSequenceStart and left through CleanUpSequence,
 * with its timings, sounds and places as fields and its routine kept by a handle.
 */
#pragma once

#include "game/npc/roommates/idles/roommate_idle_sequence_base.h"

namespace vp {

/// The roommate takes a nap, and talks in its sleep.
class RoommateSleepIdleSequence final : public RoommateIdleSequenceBase {
 public:
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;

 private:
  VP_DESCRIBED(RoommateSleepIdleSequence);

  Routine C_Body();
  Ref<VPBarkContainer> ChooseBarks() const;
  void SetSleeping(bool isSleeping) const;

  // In seconds.
  float maxSessionDuration = 140.0f;
  float startingSilence = 6.0f;
  MinMaxRange timeBetweenMumbles{4.0f, 9.0f};

  Ref<VPBarkContainer> bc_sleepNonverbalSounds;  // optional
  Ref<VPBarkContainer> bc_sleepMumbleDialogue;
  Ref<Transform> sleepLocation;
  Ref<Transform> sleepLookTarget;

  // Held as a member, so it outlasts the call that starts the routine.
  RoutineHandle sequenceRoutine;
};

}  // namespace vp
