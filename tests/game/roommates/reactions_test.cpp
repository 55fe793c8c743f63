/*
 * Stages the roommates in the booted game and checks how they answer touch, speech, a long look
 * and a fight outside. The touch tests share one path: the player and Daverud are placed face to
 * face, the tracked right hand is driven into him and back, and then his line and active emotion
 * are read. Whether a touch counts as a punch or a poke depends on the hand's speed. The waits
 * between steps are part of the expectations, since several reactions depend on how long ago the
 * last one was.
 */
#include "engine/content/content.h"
#include "roommates_fixture.h"

namespace vp {
namespace {

using Reactions = RoommateReactionManager;

class ReactionsTest : public RoommatesTest {
 protected:
  static Reactions& Dave() { return *Brain(Daverud).reactionManager; }
  static NpcEmotion Face() { return Npc(Daverud).emotionManager->GetActiveEmotion(); }

  /// Daverud stands within reach, straight ahead of the player.
  static void BootFaceToFace() {
    BootWithDaverud();
    Brain(Daverud).StopFidgetIdle();
    Player().SetPlayerTransform({0.0f, 0.0f, 0.6f}, Quat::Identity(), true, true);
    Legs(Daverud).WarpNpc({0.0f, 0.0f, 1.4f});
    // The player has the identity rotation at z 0.6, so a half turn about y at z 1.4 makes the two
    // face each other 0.8 apart.
    Npc(Daverud).GetTransform()->SetEuler({0.0f, 180.0f, 0.0f});
    Device().Teleport(TrackedPart::RightHand, {kHandAtRest});
    RunSeconds(0.5f);
  }

  /// Reaches into him over so many frames and draws back. Answers what he says to that.
  static std::string Jab(int frames) {
    // The reach is 0.6 whatever the frame count, so the count alone sets the speed: 10 frames give
    // about 0.06 a frame, 50 about 0.012. The way back is the same for both.
    Glide(TrackedPart::RightHand, kHandAtRest + Vec3::Forward() * 0.6f, frames);
    Glide(TrackedPart::RightHand, kHandAtRest, 10);
    return Saying(Daverud);
  }

  static void Say(Roommate who, std::string_view line) {
    Npc(who).dialogueSource->PlayDialogueImmediately(
        Content::Load<VPDialogueData>(fmt::format("dialogue/roommates#{}", line)));
  }

  static constexpr Vec3 kHandAtRest{0.0f, 0.9f, 0.1f};
  static constexpr int kPunch = 10;
  static constexpr int kPoke = 50;
};

TEST_F(ReactionsTest, TheFourthPunchWarnsAndTheFifthSendsThePlayerAway) {
  BootFaceToFace();
  for (const char* line :
       {"daverud_attacked", "daverud_attacked", "daverud_attacked", "daverud_warning"}) {
    EXPECT_EQ(Jab(kPunch), line);
    EXPECT_EQ(Face(), NpcEmotion::Angry);
    RunSeconds(2.2f);
  }
  EXPECT_EQ(Jab(kPunch), "daverud_send_away");
  RunSeconds(1.0f);
  // The start was at z 0.6, so one second after the line the player has not yet been sent through
  // to the room. The move must have happened 2.2 seconds after it.
  EXPECT_GT(Root().GetPosition().z, 0.0f);
  RunSeconds(1.2f);
  EXPECT_TRUE(IsNear(Root().GetPosition(), PlaceOf("Player's room"), 0.1f));
}

TEST_F(ReactionsTest, PunchesDuringTheStoryNeverEscalate) {
  BootFaceToFace();
  // While the mech is registered as a restricter, the fourth and fifth punches get the plain line
  // instead of the warning and the sending away of the test above.
  Coordinator().AddIdleRestricter(Mech());
  for (int punch = 0; punch < 5; ++punch) {
    EXPECT_EQ(Jab(kPunch), "daverud_attacked");
    RunSeconds(1.6f);
  }
}

TEST_F(ReactionsTest, APokeSurprisesAndTheModeDecidesWhatAPunchDoes) {
  BootFaceToFace();
  EXPECT_EQ(Jab(kPoke), "");
  EXPECT_EQ(Face(), NpcEmotion::Surprised);
  RunSeconds(1.1f);

  Dave().SetAllDefaultReactionsEnabled(Reactions::OverrideMode::DefaultNonverbal);
  EXPECT_EQ(Jab(kPunch), "");
  EXPECT_EQ(Face(), NpcEmotion::Angry);
  RunSeconds(1.6f);

  // The handler is still installed when the test body ends, so it owns a share of the counter
  // instead of referring to a local.
  const auto punches = std::make_shared<int>(0);
  Dave().OverridePlayerTouchReaction(
      [punches](Reactions&, IGrabber&, bool isPunch) { *punches += isPunch; });
  Jab(kPunch);
  // One jab may call the handler more than once, so the count has no exact value. The default face
  // shows that the override replaces the built-in reaction, emotion included.
  EXPECT_GT(*punches, 0);
  EXPECT_EQ(Face(), NpcEmotion::Default);

  // The error has to be announced before the call that logs it. The mode that survives the refused
  // call is the one set for all stimuli further up.
  ExpectError("use the specific reaction override method");
  const auto bump = Reactions::Stimulus::PlayerBumpInto;
  Dave().SetDefaultReactionEnabled(bump, Reactions::OverrideMode::Overridden);
  EXPECT_EQ(Dave().GetOverrideMode(bump), Reactions::OverrideMode::DefaultNonverbal);
}

TEST_F(ReactionsTest, TheyTurnToWhoeverSpeaksUnlessAScriptHoldsTheirLook) {
  BootWithAll();
  const auto looksAt = [](Roommate who, Roommate speaker) {
    return Gaze(who).WrapsTransform(Npc(speaker).dialogueSource->audioTarget);
  };
  // A fixed point stands in for a look that a script has set. Daverud's line must not replace it,
  // though it does turn Vuzi, who has no such target.
  Legs(Zodida).GetLookAt()->SetTarget(Vec3::One());
  EXPECT_TRUE(Coordinator().NoInteriorDialoguePlayedWithinTimeDelta(15.0f));

  Say(Daverud, "daverud_combat");
  EXPECT_TRUE(Gaze(Daverud).WrapsTransform(VPCameraAccess::Get().GetDataBodyHeadTransform()));
  EXPECT_TRUE(looksAt(Vuzi, Daverud));
  EXPECT_FALSE(looksAt(Zodida, Daverud));
  RunSeconds(1.5f);
  // The line began 1.5 seconds ago, which lies inside a window of 15 seconds but outside one of
  // 0.1.
  EXPECT_FALSE(Coordinator().NoInteriorDialoguePlayedWithinTimeDelta(15.0f));
  EXPECT_TRUE(Coordinator().NoInteriorDialoguePlayedWithinTimeDelta(0.1f));

  // Forcing overrides the held look, so Zodida now turns to the speaker. Vuzi speaks this time and
  // keeps the target that Daverud's line gave her.
  Coordinator().SetForceAutochoreography(true);
  Say(Vuzi, "vuzi_combat");
  EXPECT_TRUE(looksAt(Vuzi, Daverud));
  EXPECT_TRUE(looksAt(Zodida, Vuzi));
}

TEST_F(ReactionsTest, HeGlancesAwayFromThePlayer) {
  BootFaceToFace();
  NpcAttentionController& attention = *Legs(Daverud).GetLookAt();
  attention.SetTarget(VPCameraAccess::Get().GetDataBodyHeadTransform());
  int glances = 0;
  // The listener is added after SetTarget, so that change is not counted. It refers to a local and
  // must be removed before the test returns.
  const ListenerToken token = attention.onNewTarget.Add(Dave(), [&glances] { ++glances; });
  RunSeconds(3.9f);
  EXPECT_EQ(glances, 0);
  // Together with the quiet 3.9 seconds before, this puts the first glance between 3.9 and 8.2
  // seconds.
  EXPECT_TRUE(RunUntil([&] { return glances > 0; }, 4.3f));
  attention.onNewTarget.Remove(token);
}

TEST_F(ReactionsTest, OnlyOneWhoLooksOutCommentsOnAFightInView) {
  BootWithDaverud();
  const auto offer = [](Vec3 fromEye) {
    return Coordinator().TryConsumeExteriorCombatEvent(Reactions::CombatEvent::KillLarvae,
                                                       Mech().eyeCenter->GetPosition() + fromEye);
  };
  EXPECT_FALSE(offer({0.0f, 0.0f, 10.0f}));

  // With a single socket to choose from, a last fidget that is not null means that he has gone to
  // this window. The offer refused above is then accepted.
  Coordinator().fidgetIdleSockets = {Find<FidgetSocketIdleBase>("Window left")};
  ASSERT_TRUE(RunUntil([] { return Brain(Daverud).GetLastFidget() != nullptr; }, 13.0f));
  EXPECT_FALSE(offer({0.0f, 0.0f, -10.0f}));
  EXPECT_FALSE(offer({0.0f, 0.0f, 66.0f}));
  EXPECT_TRUE(offer({0.0f, 0.0f, 10.0f}));
  EXPECT_EQ(Saying(Daverud), "daverud_combat");
  RunSeconds(2.0f);
  // The same offer that was just accepted is refused two seconds later, so one comment holds back
  // the next.
  EXPECT_FALSE(offer({0.0f, 0.0f, 10.0f}));
}

}  // namespace
}  // namespace vp
