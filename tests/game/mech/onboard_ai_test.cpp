/*
 * Puts the sample mech through hits, deaths, power cuts, slow motion, steam and falling hazards,
 * and checks the health, shield, time scale and display that follow. Each test boards first, with
 * hazards passed in as JSON where it needs them, then acts on the onboard AI directly or through
 * simulated input and lets frames pass before it looks. The tests reach the mech, the grid and the
 * clock through shared instances, so the order of steps inside a test matters. Many expected
 * values hold only at a given moment, so changing one wait shifts the checks after it.
 */
#include "engine/animation/animator.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/damage/damage_ring.h"
#include "game/mech/damage/mech_hitter.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/interior/mech_steam_jet.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/menus/settings/settings_manager.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/records/interior_quest_save_data.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "onboard_fixture.h"

namespace vp {
namespace {

using Vennport::Settings::SettingsManager;

class OnboardAiTest : public OnboardTest {
 protected:
  // The frame in between lets the press be noticed. The release is seen only when the caller runs
  // further frames, so two clicks need at least one frame between them.
  static void ClickStick() {
    Device().SetButton(Side::Left, ControllerButton::StickClick, true);
    RunFrames();
    Device().SetButton(Side::Left, ControllerButton::StickClick, false);
  }

  // The amount is set last, so the test starts from exactly this value whatever the boarding and
  // the tool did before.
  static void BoardWithGoo(float goo) {
    Board();
    Possess();
    Mech().vacuumTool->EnableHackedTool(true);
    Ai().SetSlowMoGoo(goo);
  }

  /// Only the last change on the stack can be seen.
  static bool HasLighting(std::string_view name) {
    // The name may stand anywhere in the debug text, so one that is part of a longer name would
    // match as well.
    return VPRoomManager::GetInstance()->GetPostProcessStackDebug().find(name) != std::string::npos;
  }
};

TEST_F(OnboardAiTest, AHardHitEndsPossessionAndTheHullMendsTenSecondsLater) {
  Board(R"({"name": "Boulder", "position": [-2, 1, 0], "layer": "ExteriorDynamic", "components": {
    "RigidBody": {"mass": 200, "useGravity": false}, "SphereCollider": {"radius": 0.3},
    "MechHitter": {"damageDealt": 25}, "VobbinVPHit": {"destroyDamageSec": 60}}})");
  Possess();
  // The shield depends on grid power: at 3 it reads zero, as the grid test shows, so 4 is needed
  // for the 15 points to hold.
  SetGridPower(4);
  Ai().SetShield(15.0f);
  std::vector<Vec2> losses;
  int begun = 0;
  int finished = 0;
  Ai().OnDamageTaken.Add(Ai(), [&](float hull, float shield) { losses.push_back({hull, shield}); });
  Ai().OnBeginHealthRecharge.Add(Ai(), [&] { ++begun; });
  Ai().OnHealthFullyRecharged.Add(Ai(), [&] { ++finished; });

  // The boulder is launched only after the listeners are in place, so the first hit cannot be
  // missed.
  Find<RigidBody>("Boulder")->SetVelocity({6.0f, 0.0f, 0.0f});
  ASSERT_TRUE(RunUntil([&] { return !losses.empty(); }));
  // At normal difficulty a hit counts for 0.8 of its damage: 25 becomes 20, the shield takes 15
  // and the hull the remaining 5.
  EXPECT_EQ(losses[0], Vec2(5.0f, 15.0f));
  EXPECT_TRUE(Legs().IsStumbling);
  RunSeconds(0.5f);
  EXPECT_EQ(Switch().GetBodyMode(), BodyMode::Data);
  EXPECT_TRUE(MechHitter::collidersToMechHitters.empty()) << "a thrown piece hits once";

  // Health is lowered by hand, and the wait still counts from the hit. At 9.9 seconds nothing has
  // changed; at 11 about one second of mending has added 30, giving 70; at 12.2 the hull is full
  // and stays at 100.
  Ai().SetHealth(40.0f);
  RunSeconds(9.4f);
  EXPECT_EQ(Ai().GetHealth(), 40.0f);
  RunSeconds(1.1f);
  EXPECT_NEAR(Ai().GetHealth(), 70.0f, 1.5f);
  RunSeconds(1.2f);
  EXPECT_EQ(Ai().GetHealth(), 100.0f);
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(finished, 1);
}

TEST_F(OnboardAiTest, TheSampleSweeperHitsByItsMeasuredSpeed) {
  Board(R"({"template": "@templates/hazards/sweeper", "position": [0, 0, 2.8]})");
  // Any loss of health ends the wait, so the speed below is read as the hit lands, while the beam
  // is still sweeping.
  ASSERT_TRUE(RunUntil([] { return Ai().GetHealth() < 100.0f; }, 4.0f));
  EXPECT_NEAR(Find<MechHitter>("Sweeper beam")->GetInferredVelocity().Length(), 2.67f, 0.1f);
  EXPECT_TRUE(Legs().IsStumbling);
}

TEST_F(OnboardAiTest, DifficultyScalesHitsAndOneJustAfterAnotherIsIgnored) {
  Board();
  Ai().DamageMech(10);
  // 10 points scaled by 0.8 take 8. The second hit, 0.1 seconds later, falls into the grace time
  // and changes nothing; the third, 0.2 seconds after the first, counts again.
  EXPECT_FLOAT_EQ(Ai().GetHealth(), 92.0f);
  RunSeconds(0.1f);
  Ai().DamageMech(10);
  EXPECT_FLOAT_EQ(Ai().GetHealth(), 92.0f);
  EXPECT_TRUE(Mech().irisDamageRing->FindComponent<MeshRenderer>()->IsEnabled());
  EXPECT_TRUE(HasLighting("Damage tint"));

  RunSeconds(0.1f);
  // Easy mode scales by 0.3 instead, so 10 points take 3 and 92 becomes 89.
  SettingsManager::Instance->SetBoolValue(SettingsManager::Settings::EasyMode, true);
  Ai().DamageMech(10);
  EXPECT_FLOAT_EQ(Ai().GetHealth(), 89.0f);
  RunSeconds(3.5f);
  EXPECT_FALSE(HasLighting("Damage tint"));

  // Healing lifts health to the next third rather than by a fixed amount: 10 goes to 33, 50 to 66,
  // and 67, already past the second third, to 100.
  for (const auto [before, after] : {Vec2(10, 33), Vec2(50, 66), Vec2(67, 100)}) {
    Ai().SetHealth(before);
    Ai().HealMech();
    EXPECT_FLOAT_EQ(Ai().GetHealth(), after);
  }
}

TEST_F(OnboardAiTest, AHitFromTheLeftPulsesOnlyTheLeftHand) {
  Board();
  Possess();
  RunSeconds(1.0f);
  // The hit comes from negative x, the left hand's side. The right hand must show exactly zero,
  // not merely a weaker pulse.
  Ai().DamageMech(10, Vec3(-5.0f, 1.2f, 0.0f), false);
  EXPECT_GT(PeakPulse(Side::Left), 0.8f);
  EXPECT_EQ(PeakPulse(Side::Right), 0.0f);
}

TEST_F(OnboardAiTest, TheEmergencyLightSwitchedOnTwiceGoesOffAtOnce) {
  Board();
  Ai().EmergencyLighting(true);
  // The repeated call must not leave a second entry on the stack, since a single switch-off has to
  // clear the light, and without a frame passing.
  Ai().EmergencyLighting(true);
  RunFrames(2);
  EXPECT_TRUE(HasLighting("Emergency light"));
  Ai().EmergencyLighting(false);
  EXPECT_FALSE(HasLighting("Emergency light"));
}

TEST_F(OnboardAiTest, DeathRespawnsEachTime) {
  Board();
  int resets = 0;
  VPSceneManager::OnAnySceneReset.Add(Ai(), [&] { ++resets; });
  // The second round shows that a respawned mech can die again and that each death causes exactly
  // one reset.
  for (int deaths = 1; deaths <= 2; ++deaths) {
    Ai().DamageMech(1000);
    ASSERT_TRUE(RunUntil([] { return Ai().GetHealth() == 100.0f; }, 3.0f));
    // Health is back before the whole sequence is over, so the resets are counted only after this
    // further wait.
    RunSeconds(6.5f);
    EXPECT_EQ(resets, deaths);
  }
}

TEST_F(OnboardAiTest, TheGridSetsTheShieldAndWithoutPowerTheControlsAreRefused) {
  Board();
  SetGridPower(10);
  // The grid caps the shield: at power 10 a request for 500 gives 120. Lowering the power to 3
  // then empties it without another call to set it.
  Ai().SetShield(500.0f);
  EXPECT_EQ(Ai().GetShield(), 120.0f);
  SetGridPower(3);
  EXPECT_EQ(Ai().GetShield(), 0.0f);

  Ai().SetMechPowered(false);
  RunFrames();
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));
  EXPECT_FALSE(Ai().IsInvincible());
  EXPECT_FALSE(IsShown("Health"));
}

TEST_F(OnboardAiTest, SlowMotionRampsOverFortyFramesAndEndsWithTheGoo) {
  BoardWithGoo(0.04f);
  ClickStick();
  // 0.04 is too little goo to start with, so the click is ignored; 0.15 is enough below.
  RunFrames(3);
  EXPECT_FALSE(Ai().InSlowMotion());

  Ai().SetSlowMoGoo(0.15f);
  ClickStick();
  // The click has already run one frame, so this makes 39 and the scale is still above its final
  // 0.15. The next frame is the fortieth and reaches it.
  RunFrames(38);
  EXPECT_GT(Time::GetScale(), 0.16f);
  RunFrames();
  EXPECT_NEAR(Time::GetScale(), 0.15f, 1e-4f);
  // The physics step shrinks with the time scale, so the simulation takes as many steps per frame
  // as at full speed.
  EXPECT_NEAR(Time::GetPhysicsStep(), 0.15f / 72.0f, 1e-6f);
  EXPECT_EQ(Reads("Slow motion/Seconds"), "02");
  EXPECT_TRUE(HasLighting("Slow motion"));

  // The way out begins before the goo is used up: some 0.0195 is left when the ramp has fallen
  // below 0.9. Forty more frames cover the rest of it.
  ASSERT_TRUE(RunUntil([] { return Ai().GetSlowMoT() < 0.9f; }));
  EXPECT_NEAR(Ai().GetSlowMoGoo(), 0.0195f, 0.0005f);
  RunFrames(40);
  EXPECT_EQ(Time::GetScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::GetPhysicsStep(), 1.0f / 72.0f);
  EXPECT_FALSE(HasLighting("Slow motion"));
}

TEST_F(OnboardAiTest, ThePauseMenuEndsSlowMotionAtOnceAndItCoolsDown) {
  BoardWithGoo(1.0f);
  Ai().EnterSloMo();
  // Twenty frames are half of the ramp, so the menu interrupts slow motion while the scale is
  // still falling.
  RunFrames(20);
  ASSERT_TRUE(Ai().InSlowMotion());
  Vennport::Menus::VPPauseMenuController::onEnteringPauseMenu.Raise();
  // There is plenty of goo left, so only the cool-down can refuse this. If it were accepted, the
  // next frame would already lower the scale.
  Ai().EnterSloMo();
  RunFrames();
  EXPECT_EQ(Time::GetScale(), 1.0f);
}

TEST_F(OnboardAiTest, SteamOverheatsTheMechAndThenStartsFires) {
  Board();
  int overheats = 0;
  Ai().OnOverheat.Add(Ai(), [&] { ++overheats; });
  SteamManager::i->OnPlayerEnterSteam();
  // Heat is at half after 9.9 seconds. By 19.9 the mech has overheated once and the jet blows, but
  // the first fire needs a moment more and shows in the check 0.3 seconds later.
  RunSeconds(9.9f);
  EXPECT_FALSE(Ai().overheating);
  EXPECT_NEAR(Ai().heatNormalized, 0.5f, 0.01f);
  EXPECT_TRUE(IsShown("Heat"));

  RunSeconds(10.0f);
  EXPECT_EQ(overheats, 1);
  EXPECT_TRUE(Find<MechSteamJet>("Steam jet")->IsActive());
  EXPECT_EQ(FireManager::GetInstance()->GetNumObjectsBurning(), 0);
  RunSeconds(0.3f);
  EXPECT_EQ(FireManager::GetInstance()->GetNumObjectsBurning(), 1);

  SteamManager::i->insideFogHazard = false;
  RunFrames(2);
  EXPECT_FALSE(Ai().overheating);
  EXPECT_FALSE(Find<MechSteamJet>("Steam jet")->IsActive());
}

TEST_F(OnboardAiTest, BarksShareOneCooldown) {
  Board();
  ASSERT_TRUE(Ai().TryPlayBark(Ai().bc_SlowMo, Duzu9000::kNoCooldown));
  EXPECT_TRUE(Ai().IsPlayingBark());
  RunSeconds(5.0f);
  // The cooldown passed with the new request counts from the last bark, even one of another kind.
  // At 5 seconds 6 have not passed; at 6.1 they have, and the refusal in between did not restart
  // the wait.
  EXPECT_FALSE(Ai().TryPlayBark(Ai().bc_UnderAttack, 6.0f));
  RunSeconds(1.1f);
  EXPECT_TRUE(Ai().TryPlayBark(Ai().bc_UnderAttack, 6.0f));
}

TEST_F(OnboardAiTest, ZozivoRemindsOfSlowMotionOnceAfterAHitAndMuchLaterAfterADeath) {
  // The mech's quest manager carries Zozivo's two reminders.
  Board();
  InteriorQuestSaveData& save = *VPGameData::ZOZIVOFLASHBACKDATA;
  // Zozivo lives in the mech.
  VPDialogueSource& voice = *VPDialogueSource::OfCharacter(NpcIdentity::Zozivo);
  // Being a reference, this moves the game's own clock when added to, so minutes go by without
  // running frames.
  float& now = VPTimeInfo::I->PauseFriendlyTime;
  save.GooStealingSection3Completed = true;
  Ai().SetSlowMoGoo(1.0f);
  Ai().CheckIfShouldPlayZozivoReminderFromDamage();
  EXPECT_FALSE(voice.IsPlaying()) << "slow motion has not lain unused for long";

  now += 300.0f;
  Ai().CheckIfShouldPlayZozivoReminderFromDamage();
  EXPECT_TRUE(voice.IsPlaying() && save.ZozivoSlowmoOnDamageReminderPlayed);
  EXPECT_TRUE(Find("Right hints/ThumbstickPush")->IsActiveInHierarchy());
  ASSERT_TRUE(RunUntil([&] { return !voice.IsPlaying(); }));
  // The flag in the save data blocks a second reminder after damage.
  Ai().CheckIfShouldPlayZozivoReminderFromDamage();
  EXPECT_FALSE(voice.IsPlaying());

  now += 1200.0f;
  // Set after the clock has moved on; otherwise the drone's hit would lie 1200 seconds before the
  // death.
  Ai().lastHitFromDroneTime = now;
  Ai().DamageMech(1000);
  ASSERT_TRUE(RunUntil([&] { return save.ZozivoSlowmoOnDeathReminderPlayed; }, 12.0f));
  EXPECT_TRUE(voice.IsPlaying());
}

TEST_F(OnboardAiTest, AThrownBodyHurtsOnlyWhileItsTemporaryHitterLasts) {
  Board(R"({"name": "Missile", "active": false, "position": [3, 1, 0], "layer": "ExteriorDynamic",
            "components": {"RigidBody": {"mass": 20, "useGravity": false}, "SphereCollider": {"radius": 0.2},
                           "TemporaryMechHitter": {"timeBeforeDeletion": 0.6}}})");
  // Switched on just before the launch, so that the 0.6 seconds of the hitter cover the flight and
  // not the boarding.
  Find("Missile")->SetActive(true);
  Find<RigidBody>("Missile")->SetVelocity({-10, 0, 0});
  RunSeconds(0.5f);
  EXPECT_EQ(Ai().GetHealth(), 92.0f);
  EXPECT_LT(MechPosition().x, -0.01f);
  RunSeconds(0.2f);
  // Only the hitter is gone, and with it its entry in the shared map; the body itself stays in the
  // scene.
  EXPECT_FALSE(Find("Missile")->FindComponent<MechHitter>());
  EXPECT_TRUE(MechHitter::collidersToMechHitters.empty());
}

TEST_F(OnboardAiTest, ASlammerDropsOnTheMechBelowItAndShovesItAlongItsOwnAxis) {
  // The ram falls from 3 to 1.5 in 0.3 seconds once the trigger sets "slam". It is turned by 90
  // degrees about y, so its forward axis points along positive x.
  Board(R"({"name": "Test press", "position": [0, 0, 6], "layer": "NoCollision", "components": {
      "BoxCollider": {"isTrigger": true, "size": 3},
      "MechSlammer": {"slamTrigger": ".", "startSlamAnimation": "."},
      "Animator": {"stateMachine": {"parameters": [{"name": "slam", "kind": "Bool"}], "layers": [{"states": [
        {"name": "Up", "transitions": [{"to": "Down", "conditions": [{"parameter": "slam"}]}]},
        {"name": "Down", "clip": {"curves": [{"path": "Ram", "field": "position.y", "curve": [[0, 3], [0.3, 1.5]]}]}}
      ]}]}}},
    "children": [{"name": "Ram", "position": [0, 3, 0], "rotation": [0, 90, 0], "layer": "ExteriorDynamic",
      "components": {"RigidBody": {"isKinematic": true}, "BoxCollider": {},
                     "NonVelocityMechHitter": {"isActive": true, "fakeMass": 50}}}]})");
  EXPECT_FALSE(Find<Animator>("Test press")->GetBool("slam"));
  Mech().motionRoot->SetPosition({0.0f, 0.02f, 6.0f});
  ASSERT_TRUE(RunUntil([] { return Ai().GetHealth() < 100.0f; }, 1.0f));
  RunSeconds(0.3f);
  // The ram itself moves only downwards, so a push along x must come from its axis and not from
  // its motion.
  EXPECT_GT(MechPosition().x, 0.05f);
}

}  // namespace
}  // namespace vp
