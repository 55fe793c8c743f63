/*
 * Boots small scenes with the player on foot and checks three things around the headset: a cabin
 * prop that eases after the head, an enabler that reports a missing target, and a story beat
 * started by docking. Each test builds its objects from JSON, changes one thing, runs frames and
 * reads the outcome. Where a scene is meant to log an error, the expectation is set before the
 * boot, since booting may already raise it.
 */
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/sequences/vp_scripted_sequence.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/wearable/vp_headset.h"
#include "support/player_test.h"

namespace vp {
namespace {

using HeadsetFramingTest = PlayerTest;

TEST_F(HeadsetFramingTest, TheCabinPropFollowsTheHeadAndPutsItselfOnAfterAMoment) {
  BootOnFoot(R"({"name": "Cabin prop", "components": {
      "CabinHeadsetSequence": {"root": "Prop", "headsetAnimator": "Prop:Animator", "headsetOnOff": true,
        "_controller": ":RestrictionController", "_abilities": ["DataJoystickMove", "DataTeleport"]},
      "RestrictionController": {}},
    "children": [{"name": "Prop", "components": {"Animator": {"stateMachine": "@animation/cabin_headset#visor"}}}]})");
  const Transform& head = *VPCameraAccess::Get().GetDataBodyHeadTransform();
  // The aim is 7 cm in front of the face. It is taken before the root moves, so it stays the old
  // aim from which the prop's travel is measured below.
  const Vec3 aim = head.GetPosition() + head.GetForward() * 0.07f;
  EXPECT_TRUE(IsNear(Find("Prop")->GetTransform()->GetPosition(), aim, 0.01f));
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::DataTeleport));

  // A step of the head is followed by a tenth of the way each frame at 72 frames a second.
  Root().SetPosition(Root().GetPosition() + Vec3(1, 0, 0));
  // Exactly one frame: of the 1 m step the prop should cover 10/72, about 0.139 m. Both a prop
  // that snaps (1 m) and one that stays behind (0 m) fall outside the 0.03 m tolerance.
  RunFrames();
  const Vec3 prop = Find("Prop")->GetTransform()->GetPosition();
  EXPECT_NEAR(prop.x - aim.x, 10.0f / 72.0f, 0.03f);
}

TEST_F(HeadsetFramingTest, AFlashbackHeadsetWithoutAHeadsetComplainsAndOneWithNoFlashbackIsLeft) {
  ExpectError("Target Headset not set on Lonely enabler");
  BootOnFoot(R"({"name": "Lonely enabler", "components": {"ZozivoFlashbackHeadsetEnabler": {}}},
    {"name": "Flashback headset", "template": "@templates/objects/wearable_headset",
     "components": {"ZozivoFlashbackHeadsetEnabler": {"EnabledInSequence1": true}}})");
  RunFrames(3);
  EXPECT_TRUE(Find("Flashback headset")->IsActiveSelf());
}

TEST_F(HeadsetFramingTest, TheReturnBeatIsAskedForAtTheFirstDockAfterEachEnabling) {
  BootOnFoot(R"({"name": "Test craft", "components": {"PilotableHeadset": {}}},
    {"name": "Razoze", "template": "@templates/dialogue/speaker", "position": [0, 1, 3]},
    {"name": "Daverud", "template": "@templates/dialogue/speaker", "position": [-3, 1, -3],
     "components": {"VPNpc": {"identity": "Daverud"}}},
    {"name": "Return beat", "active": false, "components": {
      "ReturnFromHeadsetSequence": {"longConversation": "@dialogue/welcome#welcome_beat"},
      "ReturnFromHeadsetSequenceTrigger": {"sequence": ":ReturnFromHeadsetSequence"}}})");
  PilotableHeadset& headset = *Find<PilotableHeadset>("Test craft");
  // The beat starts inactive so that the craft is in the globals before the beat and its trigger
  // are first enabled.
  VPGlobals::GetPlayerGlobals()->pilotableHeadset = headset;
  Find("Return beat")->SetActive(true);
  const Ref<VPScriptedSequence> beat = Find<VPScriptedSequence>("Return beat");
  headset.OnDock.Raise();
  EXPECT_TRUE(beat->IsPlayingOrPaused());
  EXPECT_TRUE(beat->IsSeen());
  // Aborting first means that a beat found playing after the second dock could only have been
  // started by that dock. The beat is not enabled again in between, so none is due.
  beat->AbortSequence();
  headset.OnDock.Raise();
  EXPECT_FALSE(beat->IsPlayingOrPaused());
}

}  // namespace
}  // namespace vp
