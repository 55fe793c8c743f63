/*
 * Puts one owl turret in a live scene and checks its states, damage, perception and face from the
 * outside. A test gets its turret from the fixture's helper, then alternates between provoking it
 * and letting simulated time pass, so the waits are as much a part of the checks as the values
 * compared. The mech is never moved: distance changes by moving the turret. Paired waits usually
 * bracket a duration, one ending just before a change is due and one just after it.
 */
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/robots/turret/owl_face.h"
#include "game/enemies/robots/turret/owl_turret_brain.h"
#include "game/enemies/robots/turret/turret_manager.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "support/arms_test.h"

namespace vp {
namespace {

using State = OwlTurretBrain::TurretState;
using Look = OwlFace::EyeState;

class OwlTurretTest : public ArmsTest {
 protected:
  /// The mech stands at the origin facing +z; the turret faces it from `z` metres away.
  static Ref<OwlTurretBrain> PossessWithTurret(float z, std::string_view extra = "") {
    // Doubled braces come out as single ones, so `extra` lands inside the braces of the
    // OwlTurretBrain component. It must be a bare list of JSON fields without outer braces; left
    // empty, it gives an empty object and the template's own values hold.
    Possess(fmt::format(R"({{"name": "Turret", "template": "@templates/enemies/owl_turret",
      "position": [0, 0, {}], "rotation": [0, 180, 0], "components": {{"OwlTurretBrain": {{{}}}}}}})",
                        z, extra));
    RunFrames(3);
    return Find<OwlTurretBrain>("Turret");
  }

  // Serves both as the attacker handed to TakeDamage and as the value a target is compared with,
  // so a test can tell that the turret aims at the player and not at something else.
  static Ref<Transform> Player() { return VPPlayerGlobals::I->GetPlayerTarget(); }
};

TEST_F(OwlTurretTest, WakesFightsAndCoolsDown) {
  const auto turret = PossessWithTurret(8.0f);
  ASSERT_TRUE(RunUntil([&] { return turret->GetState() == State::Alert; }, 2.0f))
      << "a sleeping turret wakes when the mech is close";
  // The hit names its attacker, and the effect is immediate: no frame runs before the checks
  // below, so state, anger and target list must all change inside this call.
  turret->TakeDamage(1.0f, Player());
  EXPECT_EQ(turret->GetState(), State::Aiming);
  EXPECT_TRUE(turret->IsAngryAtPlayer());
  EXPECT_EQ(turret->GetTargets().front(), Player());
  ASSERT_TRUE(RunUntil([&] { return turret->GetState() == State::Charging; }, 4.5f));
  // Together with the next wait this brackets the charge: still charging after 1.6 s, attacking at
  // most 0.3 s later, so it lasts between about 1.6 and 1.9 s.
  RunSeconds(1.6f);
  EXPECT_EQ(turret->GetState(), State::Charging);
  ASSERT_TRUE(RunUntil([&] { return turret->GetState() == State::Attacking; }, 0.3f));
  ASSERT_TRUE(RunUntil([&] { return turret->GetState() == State::Cooldown; }, 1.5f));
  ASSERT_TRUE(RunUntil([&] { return turret->GetState() != State::Cooldown; }, 3.5f));
  // Counted from the start of the charge, the waits above allow at most 1.9 + 1.5 + 3.5 = 6.9 s. A
  // sighting made at that moment is therefore still within the 7 s, and the turret aims again at
  // once.
  EXPECT_EQ(turret->GetState(), State::Aiming) << "it saw the player within 7 s";
  // The red spot of its sight, on the mech, hides nothing of what it lies on from a look at the
  // screen.
  EXPECT_TRUE(Find<MeshRenderer>("Turret/Sight hit")->marksTheAim);
  EXPECT_TRUE(Find<MeshRenderer>("Turret/Reflection hit")->marksTheAim);
}

TEST_F(OwlTurretTest, HiddenTurretShowsWithinItsRangeAndHidesBeyondIt) {
  const auto turret = PossessWithTurret(60.0f, R"("startHidden": true)");
  RunSeconds(0.5f);
  // Half a second without a change shows that 60 m is out of range. With the move to 30 m below,
  // the test fixes the showing range only as lying somewhere between the two.
  EXPECT_EQ(turret->GetState(), State::Inactive);
  turret->GetTransform()->SetPosition({0, 0, 30});
  ASSERT_TRUE(RunUntil([&] { return turret->GetState() == State::Showing; }, 1.0f));
  ASSERT_TRUE(RunUntil([&] { return turret->GetState() == State::Aiming; }, 1.5f))
      << "it starts angry, and sees the player as the show ends";
  turret->GetTransform()->SetPosition({0, 0, 60});
  // The band waits until its shot is over and it has given up on a player beyond its range.
  ASSERT_TRUE(RunUntil([&] { return turret->GetState() == State::Hiding; }, 12.0f));
  ASSERT_TRUE(RunUntil([&] { return turret->GetState() == State::Inactive; }, 1.0f));
}

TEST_F(OwlTurretTest, DiesOfItsDamageAndComesBackOnReset) {
  const auto turret = PossessWithTurret(20.0f, R"("stoic": true, "startAngry": true)");
  // The calm wins over `startAngry`, which is set to true here as well.
  EXPECT_FALSE(turret->IsAngryAtPlayer()) << "a stoic turret starts calm";
  int killed = 0;
  // The listener has to be in place before the fatal hit, because the kill is counted right after
  // that call with no frame between them.
  TurretManager::I()->onTurretKilled.Add(*turret, [&](OwlTurretBrain&) { ++killed; });
  EXPECT_EQ(TurretManager::I()->GetActiveTurretCount(), 1);

  // Two equal hits in the same instant count once: 12 - 4.8 = 7.2, where two would have left 2.4.
  turret->TakeDamage(4.8f, Player());
  turret->TakeDamage(4.8f, Player());
  EXPECT_EQ(turret->GetRemainingHealth(), 7.2f) << "the second came within 0.25 s";
  EXPECT_EQ(turret->GetDamageState(), OwlTurretBrain::DamageState::HeavyDent);
  // Outlasts the 0.25 s in which further hits are ignored, so the next one counts: 7.2 - 3.2 =
  // 4.0, low enough for sparks.
  RunSeconds(0.3f);
  turret->TakeDamage(3.2f, Player());
  EXPECT_EQ(turret->GetDamageState(), OwlTurretBrain::DamageState::Sparking);
  // No time has passed since the last hit, so only `force` gets this one through. Its 20 exceeds
  // the 4.0 left, and the turret dies within the call.
  turret->TakeDamage(20.0f, Player(), /*force=*/true);
  EXPECT_TRUE(turret->IsDefeated());
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(turret->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(TurretManager::I()->GetActiveTurretCount(), 0);

  // Health and dents go back to their starting values, but the mood does not: the turret was calm
  // when it started and is angry after the reset, while still acting stoic.
  turret->DoReset();
  EXPECT_EQ(turret->GetState(), State::Sleeping);
  EXPECT_EQ(turret->GetRemainingHealth(), 12.0f);
  EXPECT_EQ(turret->GetDamageState(), OwlTurretBrain::DamageState::Undamaged);
  EXPECT_TRUE(turret->IsAngryAtPlayer());
  EXPECT_TRUE(turret->IsActingStoic());
  // The manager's count is read only after a frame has run, unlike the turret's own state, which
  // is right as soon as DoReset returns.
  RunFrames();
  EXPECT_EQ(TurretManager::I()->GetActiveTurretCount(), 1);
}

TEST_F(OwlTurretTest, DeathDuringItsShowStillDefeatsIt) {
  const auto turret = PossessWithTurret(60.0f, R"("startHidden": true)");
  turret->GetTransform()->SetPosition({0, 0, 30});
  ASSERT_TRUE(RunUntil([&] { return turret->GetState() == State::Showing; }, 1.0f));
  // Exactly the full health of 12, with no attacker, so death in the middle of the show depends
  // neither on excess damage nor on having a target.
  turret->TakeDamage(12.0f, nullptr, /*force=*/true);
  EXPECT_EQ(turret->GetState(), State::Dead);
  EXPECT_TRUE(turret->IsDefeated());
}

TEST_F(OwlTurretTest, ATargetThatIsGoneCountsAsNone) {
  const auto turret = PossessWithTurret(8.0f);
  ASSERT_TRUE(RunUntil([&] { return turret->GetState() == State::Alert; }, 2.0f));
  // An attacker need not be the player: a bare scene object's transform is enough to make the
  // turret aim.
  const Ref<SceneObject> thrown = SceneObject::Create("Thrown");
  turret->TakeDamage(1.0f, thrown->GetTransform());
  EXPECT_EQ(turret->GetState(), State::Aiming);
  Destroy(thrown);
  // Gives the destruction time to take effect and the turret time to notice. It then drops back to
  // Alert instead of aiming at nothing.
  RunFrames(2);
  EXPECT_EQ(turret->GetState(), State::Alert);
  EXPECT_FALSE(turret->GetCurrentTarget());
  // No check follows. The turret simply keeps running without its target, so a later use of the
  // destroyed transform would show up here.
  RunSeconds(0.5f);
}

TEST_F(OwlTurretTest, CrowdedOnceTooOftenItElectrifies) {
  const auto turret = PossessWithTurret(38.0f, R"("startAngry": false)");
  RunSeconds(0.5f);
  ASSERT_EQ(turret->GetState(), State::Sleeping);
  // Raises the annoyance to 3 while the turret is still far off. The move next to the player then
  // adds the fourth infringement, which sets off the electrifying.
  turret->InfringePersonalSpace(3);
  turret->GetTransform()->SetPosition(Player()->GetPosition() + Vec3(0.0f, -0.5f, 1.0f));
  ASSERT_TRUE(RunUntil([&] { return turret->GetState() == State::Electrify; }, 0.5f));
  EXPECT_EQ(turret->personalSpaceAnnoyanceLevel, 4);
  ASSERT_TRUE(RunUntil([&] { return turret->GetState() != State::Electrify; }, 3.0f));
  // The electrified condition outlives the Electrify state, and while it holds no new shock can be
  // charged.
  EXPECT_TRUE(turret->IsElectrified());
  EXPECT_FALSE(turret->CanChargeShock());
}

TEST_F(OwlTurretTest, TheMechSettingOffStirsItAndOnlyASprintGivesThePlayerAwayWhenAlert) {
  const auto turret = PossessWithTurret(38.0f, R"("startAngry": false)");
  RunSeconds(0.5f);
  ASSERT_EQ(turret->GetState(), State::Sleeping);
  const Ref<VPMech> mech = VPGlobals::GetMech();
  // Each step sets off and stops again, so that the next one counts as setting off anew.
  const auto setOff = [&](bool sprint) {
    if (sprint) {
      mech->controlCenter->Throttle->IsBoosting = true;
    } else {
      mech->locomotion->curMoveSpeed = 1.0f;
    }
    // PoolTick is called by hand, once with the mech moving and once with it stopped. No frame
    // runs in between, so the mech's own update cannot overwrite the values set here.
    turret->PoolTick();
    mech->controlCenter->Throttle->IsBoosting = false;
    mech->locomotion->curMoveSpeed = 0.0f;
    turret->PoolTick();
    return turret->GetState();
  };
  // Walking climbs one stage at a time, Sleeping to HalfAsleep to Alert, and goes no further. Only
  // the boost in the last call turns Alert into Aiming.
  EXPECT_EQ(setOff(false), State::HalfAsleep);
  EXPECT_EQ(setOff(false), State::Alert);
  EXPECT_EQ(setOff(false), State::Alert) << "a walk does not give the player away";
  EXPECT_EQ(setOff(true), State::Aiming);
}

TEST_F(OwlTurretTest, ItsPerceptionAndFaceAllocateNothing) {
  const auto turret = PossessWithTurret(20.0f);
  // Lets whatever is allocated at the start happen before counting. The fifty rounds after it then
  // catch an allocation that happens only now and then.
  RunSeconds(1.0f);
  const int allocations = CountAllocations([&] {
    for (int i = 0; i < 50; ++i) {
      turret->PoolTick();
      turret->GetEye()->Tick();
    }
  });
  EXPECT_EQ(allocations, 0);
}

TEST_F(OwlTurretTest, FaceShowsAFleetingLookThenItsBase) {
  const auto turret = PossessWithTurret(60.0f);
  const Ref<OwlFace> face = turret->GetEye();
  face->SetState(Look::Alert, nullptr, Vec3::Zero(), /*fleeting=*/false, 1.0f);
  face->SetState(Look::Surprise, nullptr, Vec3::Zero(), /*fleeting=*/true, 0.5f);
  // A base look set during a fleeting one is kept, not lost: it appears once the 0.5 s are over.
  // The checks after 0.3 s and 0.6 s lie on either side of that.
  face->SetState(Look::Alert, nullptr, Vec3::Zero(), /*fleeting=*/false, 1.0f);
  EXPECT_EQ(face->GetCurrentState(), Look::Surprise) << "a base look waits for the fleeting one";
  RunSeconds(0.3f);
  EXPECT_EQ(face->GetCurrentState(), Look::Surprise);
  RunSeconds(0.3f);
  EXPECT_EQ(face->GetCurrentState(), Look::Alert);

  const Ref<Transform> faceT = face->GetTransform();
  // The target is 3 m behind the face and half a metre to the side, at the same height. The pupil
  // goes to its sideways limit of 0.08 and stays level; which side it picks is left open.
  const Vec3 behind = face->LocalPupilPositionFromTargetPosition(
      faceT->GetPosition() - faceT->GetForward() * 3.0f + faceT->GetRight() * 0.5f);
  EXPECT_NEAR(Math::Abs(behind.x), 0.08f, 1e-5f);
  EXPECT_EQ(behind.y, 0.0f);

  // A shrunken eyeball lets the pupil climb past its radius in local units; the lids stay sound.
  const Ref<Transform> eyeball =
      Find("Turret/Dynamic/Swivel/Base/Arm/Head/Face/Plate/Eyeball")->GetTransform();
  // At a fifth of the size, the same distance measures five times as much in the eyeball's own
  // units. A target 2 m straight above then drives the pupil as high as it can go.
  eyeball->SetLocalScale(Vec3::Splat(0.2f));
  face->SetState(Look::Alert, nullptr, faceT->GetPosition() + faceT->GetUp() * 2.0f, false, 1.0f);
  RunSeconds(1.0f);
  const Ref<Transform> lid = eyeball->FindChild("Top lid");
  EXPECT_TRUE(lid->GetLocalRotation().IsFinite());
  // Proves that the pupil really did pass 0.08, without which the lid check above would not have
  // met the case it is meant for.
  EXPECT_GT(face->LocalPupilPosition().y, 0.08f);

  // Sleeping is not a lasting look: the face moves on to Inactive by itself.
  face->SetState(Look::Sleeping, nullptr, Vec3::Zero(), false, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return face->GetCurrentState() == Look::Inactive; }, 5.0f));
}

}  // namespace
}  // namespace vp
