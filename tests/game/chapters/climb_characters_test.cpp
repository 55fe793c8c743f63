/*
 * Checks two characters met on the climb, each in a small level of its own. The rider is driven by
 * raising the global hook event with a collider that belongs to it, the windmill character by
 * calling its zone methods directly. Both tests then run a few frames before looking, since the
 * reactions are not expected within the call.
 */
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/chapters/endgame/climb/climb_character_beats.h"
#include "game/chapters/endgame/climb/climb_interior_sequences.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/tools/scrunch/hook_target.h"
#include "support/player_test.h"

namespace vp {
namespace {

class ClimbCharactersTest : public PlayerTest {};

TEST_F(ClimbCharactersTest, TheRiderSpeaksOnceWhenHookedButNotDuringTheRestStopSong) {
  BootWith(R"(
    {"name": "Song stop", "components": {"VPScriptedSequenceRestStopBAscentTransition": {}}},
    {"name": "Rider", "template": "@templates/dialogue/speaker", "children": [
      {"name": "Seat", "components": {"BoxCollider": {"size": 1}}}],
     "components": {"UpwardHoAscentCharacterBeat": {"DialogueData": "@dialogue/welcome#welcome_hello",
       "transitionSequence": "#Song stop:VPScriptedSequenceRestStopBAscentTransition"}}})");
  const auto song = Find<VPScriptedSequenceRestStopBAscentTransition>("Song stop");
  const Ref<Collider> seat = Find<Collider>("Rider/Seat");
  const auto rider = Find<VPDialogueSource>("Rider");
  ASSERT_TRUE(song->TryStartSequence(true));
  // The collider hit is the seat, a child of the rider, so the beat has to recognise its own
  // parts. This hook falls into the song and must not use up the rider's single line, which the
  // next hook still gets.
  HookTargetObjBehavior::OnHookDeployedEvent.Raise(seat);
  RunFrames(3);
  EXPECT_FALSE(rider->IsPlaying());
  song->AbortSequence();
  RunFrames(2);

  HookTargetObjBehavior::OnHookDeployedEvent.Raise(seat);
  RunFrames(3);
  EXPECT_TRUE(rider->IsPlaying());
  RunSeconds(3.0f);
  HookTargetObjBehavior::OnHookDeployedEvent.Raise(seat);
  RunFrames(3);
  EXPECT_FALSE(rider->IsPlaying());  // once only
}

TEST_F(ClimbCharactersTest, TheWindmillCharacterJumpsOffAndIsGoneAndIgnoresTheInnerZoneAfter) {
  BootWith(R"(
    {"name": "Windmill", "position": [0, 2, 6], "components": {
      "RigidBody": {"isKinematic": true, "useGravity": false}, "SphereCollider": {"radius": 0.3},
      "UpwardHoWindmillCharacterBeat": {"Rigidbody": ".", "JumpUpwardForce": 3, "JumpForwardForce": 1,
        "DelayToKill": 0.5, "WanderRadius": 0.5, "WanderMoveSpeed": 1, "WanderTurnSpeed": 90,
        "WanderStopThreshold": 0.05, "WanderMinFrequency": 0.2, "WanderMaxFrequency": 0.3}}})");
  const auto beat = Find<UpwardHoWindmillCharacterBeat>("Windmill");
  const Ref<SceneObject> windmill = Find("Windmill");
  RunSeconds(0.5f);
  // The wander radius is 0.5, and 0.1 is left as a margin around it.
  EXPECT_LT(Distance(windmill->GetTransform()->GetPosition(), Vec3(0, 2, 6)), 0.6f);
  beat->OnOuterZoneEntered();  // no line: straight off
  RunFrames(3);
  EXPECT_TRUE(beat->HasJumped());
  EXPECT_FALSE(Find<RigidBody>("Windmill")->IsKinematic());
  beat->OnInnerZoneEntered();
  // Together with the three frames before, this outlasts the DelayToKill of 0.5. The character is
  // switched off, not destroyed, so the reference taken earlier can still be asked.
  RunSeconds(0.6f);
  EXPECT_FALSE(windmill->IsActiveSelf());
}

}  // namespace
}  // namespace vp
