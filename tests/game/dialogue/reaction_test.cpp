/*
 * Lets a player on foot provoke Razoze by grabbing a ball, punching him, hitting him with an
 * object or lingering in a volume. Each test boots the scene with the component it needs on Razoze
 * himself, acts through the player's hands or raises the collision event directly, and reads the
 * reaction from the name of the line he is saying.
 */
#include "engine/content/content.h"
#include "engine/physics/collision.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/dialogue/barks/bark_players.h"
#include "game/dialogue/barks/interrupt_sources.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/objects/object/vp_object.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// The player on foot, facing Razoze and a ball.
class ReactionTest : public PlayerTest {
 protected:
  // Has to come first in a test, since `razoze` is null until then. The components are the bare
  // inside of a JSON object; the braces around them are added here.
  void BootWithRazoze(std::string_view components) {
    BootOnFoot(fmt::format(R"(
      {{"name": "Test ball", "template": "@templates/objects/ball", "position": [0, 1, 0.5]}},
      {{"name": "Razoze", "template": "@templates/dialogue/speaker", "position": [0, 1, 3],
       "components": {{{}}}}})",
                           components));
    razoze = Find<VPDialogueSource>("Razoze");
  }

  static Ref<MindHandTool> Hand() { return Player().AllDataHands.at(0).As<MindHandTool>(); }

  std::string Saying() const {
    return razoze->IsPlaying() ? razoze->GetCurrentPlayBackInstance()->data->GetName() : "";
  }

  Ref<VPDialogueSource> razoze;
};

TEST_F(ReactionTest, AOneTimeSourceCutsInOnceWhenItsObjectIsGrabbed) {
  BootWithRazoze(R"("GrabItemInterruptSource": {"_grabbedObject": "#Test ball", "_source": ".",
    "_oneTimeInterrupt": true, "_interrupts": ["@dialogue/welcome#welcome_ouch_1"]})");
  const auto watcher = Find<BaseInterruptSource>("Razoze");
  InterruptDataPtr reaction;
  EXPECT_FALSE(watcher->CheckForInterrupt(reaction));
  Hand()->Grab(*Find<VPObject>("Test ball"));
  // The check also starts the reaction, and because the source is a one-time one, the same grab
  // gives nothing on the next check.
  EXPECT_TRUE(watcher->CheckForInterrupt(reaction));
  EXPECT_EQ(Saying(), "welcome_ouch_1");
  EXPECT_FALSE(watcher->CheckForInterrupt(reaction));
}

TEST_F(ReactionTest, ACharacterComplainsOfPunchesAndHeldObjectsButNotOfATouch) {
  BootWithRazoze(
      R"("ObjectTrigger": {}, "VPBarkManager": {"source": ".", "collisionListeners": ["."],
    "playerPunchBarks": {"dg_BarkClips": ["@dialogue/welcome#welcome_ouch_1"]},
    "playerHitWithObjectBarks": {"dg_BarkClips": ["@dialogue/welcome#welcome_ouch_2"]}})");
  ObjectTrigger& body = *Find<ObjectTrigger>("Razoze");
  Collision touch;
  touch.collider = Hand()->GetGrabberColliders().front();
  // The hand is at rest, so this contact is a touch and not a punch.
  body.OnAnyCollision.Raise(body, touch, ObjectTrigger::ImpactType::Given);
  EXPECT_EQ(Saying(), "");

  RunSeconds(1.1f);
  // The collider in `touch` belongs to one hand; moving both in turn spares the test from knowing
  // which. Gliding there in 12 frames gives the hand the speed of a punch.
  for (const TrackedPart hand : {TrackedPart::LeftHand, TrackedPart::RightHand}) {
    Glide(hand, {0.0f, 1.2f, 1.2f}, 12);
    body.OnAnyCollision.Raise(body, touch, ObjectTrigger::ImpactType::Given);
  }
  EXPECT_EQ(Saying(), "welcome_ouch_1");

  RunSeconds(1.6f);
  // The ball has to be in the hand when the collision is raised, so that the hit counts as the
  // player's.
  Hand()->Grab(*Find<VPObject>("Test ball"));
  body.OnVPObjectCollision.Raise(*Find<VPObject>("Test ball"), ObjectTrigger::ImpactType::Hit);
  EXPECT_EQ(Saying(), "welcome_ouch_2");
}

TEST_F(ReactionTest, AVolumeCountsOnlyTheTimeThatThePlayerSpendsInside) {
  BootWithRazoze(R"("HurryTriggerVolume": {"npcToPlayOff": "Razoze", "hurryData": {
    "_hurryUps": [{"time": 1, "_dialogueClip": "@dialogue/welcome#welcome_hurry_1"}]}})");
  const auto volume = Find<HurryTriggerVolume>("Razoze");
  volume->PlayerEnter();
  // Leaving and entering again at once must not leave two timers running, which would count 1.4 in
  // the next 0.7 seconds and speak too early.
  volume->PlayerExit();
  volume->PlayerEnter();
  RunSeconds(0.7f);
  volume->PlayerExit();
  RunSeconds(1.0f);
  EXPECT_EQ(Saying(), "");
  volume->PlayerEnter();
  RunSeconds(0.4f);
  // 0.7 and 0.4 seconds inside make 1.1, just past the 1 that is needed. Counting the second
  // outside would have spoken before this, and starting over at each entry would still be silent.
  EXPECT_EQ(Saying(), "welcome_hurry_1");
}

}  // namespace
}  // namespace vp
