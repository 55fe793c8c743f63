/*
 * Checks the steam vents, the area that starts them in turn, the spray jet and the pool that
 * limits their looping sounds. The fixture stands the mech at the origin, and distances from there
 * decide which vents keep a sound slot. Tests fire vents or move the mech into them, then read the
 * shared steam manager for contact and the onboard computer for heat. Most of the rest is timing:
 * each check falls slightly after a change is due, so the order and length of the waits matter.
 */
#include "game/audio/vp_audio_manager.h"
#include "game/chapters/spa/steam/spa_steam_hazard.h"
#include "game/chapters/spa/steam/spa_steam_hitbox.h"
#include "game/chapters/spa/steam/spa_steam_jet.h"
#include "game/chapters/spa/steam/steam_event_pool.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "support/player_test.h"

namespace vp {
namespace {

// Two vents 20 m and 30 m ahead of the mech, and six more in a row behind it for the pool.
constexpr char kVents[] = R"(
  {"name": "Near vent", "template": "@templates/spa/steam_vent", "position": [0, 0, 20]},
  {"name": "Far vent", "template": "@templates/spa/steam_vent", "position": [0, 0, 30]},
  {"name": "Row", "children": [
    {"name": "Row 1", "template": "@templates/spa/steam_vent", "position": [-10, 0, -6]},
    {"name": "Row 2", "template": "@templates/spa/steam_vent", "position": [-10, 0, -9]},
    {"name": "Row 3", "template": "@templates/spa/steam_vent", "position": [-10, 0, -12]},
    {"name": "Row 4", "template": "@templates/spa/steam_vent", "position": [-10, 0, -15]},
    {"name": "Row 5", "template": "@templates/spa/steam_vent", "position": [-10, 0, -18]},
    {"name": "Row 6", "template": "@templates/spa/steam_vent", "position": [-10, 0, -21]},
    {"name": "Row 7", "template": "@templates/spa/steam_vent", "position": [-10, 0, -8]}]},
  {"name": "Area", "components": {"SteamHazardBlock": {"steamTraps": ["../Row/Row 1", "../Row/Row 2", "../Row/Row 3"]}}},
  {"name": "Jet", "template": "@templates/spa/steam_jet", "position": [10, 1, 0],
   "components": {"SpaSteamJet": {"oscillate": false}}})";

class SpaSteamVentsTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootWith(kVents);
    Switch().TeleportMechAndBody({0, 0, 0}, Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(3);
  }
  static Ref<SpaSteamHazard> Vent(std::string_view name) { return Find<SpaSteamHazard>(name); }
  // Looked up anew at each call. The scene must already be booted, since both the manager and its
  // pool are dereferenced here.
  static SteamEventPool& Pool() { return *VPAudio::VPAudioManager::Find()->steamPool; }
  static void MechTo(Vec3 place) {
    Switch().TeleportMechAndBody(place, Quat::Identity(), SpawnConfig::PossessingMech);
    RunFrames(3);
  }
};

TEST_F(SpaSteamVentsTest, AOneShotHeatsTheMechInsideItThenShutsWithItsEndSound) {
  int hits = 0;
  SteamManager::i->OnSteamHitMech.Add(ListenerOwner::Forever(), [&] { ++hits; });
  const Ref<SpaSteamHazard> vent = Vent("Near vent");
  vent->FireOneShot(3.0f);
  // No frame has run since the call, so the state, the collider and the sound must all change at
  // once.
  EXPECT_TRUE(vent->IsFiring());
  EXPECT_TRUE(Find<BoxCollider>("Near vent/Box")->IsEnabled());
  EXPECT_EQ(Pool().CountPlaying(), 1);

  MechTo({0, 0, 20});
  EXPECT_TRUE(SteamManager::i->insideFogHazard);
  EXPECT_EQ(hits, 1);
  RunFrames(2);
  EXPECT_EQ(Duzu9000::i->hazardHeat, 500.0f);

  // Leaving clears the flag and coming back sets it, but the hit event is not raised again for the
  // same vent. The two are tracked apart.
  MechTo({0, 0, 0});
  EXPECT_FALSE(SteamManager::i->insideFogHazard);
  MechTo({0, 0, 20});
  EXPECT_EQ(hits, 1) << "once per hitbox";
  EXPECT_TRUE(SteamManager::i->insideFogHazard) << "every entry sets it again";

  // The mech stays inside while the 3 s run out, so the flag has to be cleared by the vent and not
  // by the mech leaving.
  RunSeconds(3.1f);
  EXPECT_FALSE(vent->IsFiring());
  EXPECT_FALSE(Find<BoxCollider>("Near vent/Box")->IsEnabled());
  EXPECT_EQ(Pool().CountPlaying(), 0);
  EXPECT_FALSE(SteamManager::i->insideFogHazard) << "a vent that shuts lets the mech out";
  float last = Duzu9000::i->hazardHeat;
  // From 500, a loss of at least 1 a frame reaches zero within 500 frames. The 2000 just keeps a
  // stuck value from looping forever.
  for (int frame = 0; frame < 2000 && last > 0.0f; ++frame) {
    RunFrames();
    ASSERT_LE(Duzu9000::i->hazardHeat, last - 1.0f);
    last = Duzu9000::i->hazardHeat;
  }
  EXPECT_EQ(last, 0.0f);

  Vent("Far vent")->Activate();
  MechTo({0, 0, 30});
  EXPECT_EQ(hits, 2) << "a second hitbox raises it again";
}

TEST_F(SpaSteamVentsTest, FiveLoopsPlayAtMostAndTheNearestKeepThem) {
  // From the origin, Row 2 is about 13.5 m away and Row 6 about 23.3 m. Row 7, at about 12.8 m, is
  // nearer than all five, and Far vent, at 30 m, is farther.
  for (const char* name : {"Row 2", "Row 3", "Row 4", "Row 5", "Row 6"}) {
    Vent(name)->Activate();
  }
  EXPECT_EQ(Pool().CountPlaying(), 5);
  EXPECT_FALSE(Pool().StartSteamLoop(*Vent("Row 4"))) << "already holds a slot";
  EXPECT_FALSE(Pool().StartSteamLoop(*Vent("Far vent"))) << "farther than every one playing";
  EXPECT_TRUE(Pool().EmitterArrayContains(*Vent("Row 6")));
  EXPECT_TRUE(Pool().StartSteamLoop(*Vent("Row 7")));
  EXPECT_FALSE(Pool().EmitterArrayContains(*Vent("Row 6"))) << "the farthest gave way";
  EXPECT_EQ(Pool().CountPlaying(), 5);
  EXPECT_FALSE(Pool().PoolHasSpace());
  // A full pool gives index 0 and not a negative marker, so PoolHasSpace is what tells whether
  // there is room.
  EXPECT_EQ(Pool().FindNextNullEmitterIndex(), 0);
}

TEST_F(SpaSteamVentsTest, OscillatingAndStayingVentsKeepTheirRhythm) {
  const Ref<SpaSteamHazard> vent = Vent("Far vent");
  vent->oscillate = true;
  vent->Activate();
  // The repeated call must not start a second rhythm, which could fire the vent during the pause
  // of the first.
  vent->Activate();
  RunSeconds(3.1f);
  EXPECT_FALSE(vent->IsFiring()) << "pausing";
  RunSeconds(2.0f);
  EXPECT_TRUE(vent->IsFiring()) << "and firing again, once";
  // The vent is looked at 3.1 s and 6.1 s later, because a rhythm still running could happen to be
  // pausing at one of these moments.
  vent->FireOneShot(1.0f);
  RunSeconds(3.1f);
  EXPECT_FALSE(vent->IsFiring());
  RunSeconds(3.0f);
  EXPECT_FALSE(vent->IsFiring()) << "a one-shot ends the oscillation";

  const Ref<SpaSteamHazard> staying = Vent("Near vent");
  staying->stayActive = true;
  staying->Activate();
  // Well past the 3.1 s at which the oscillating vent had paused.
  RunSeconds(8.0f);
  EXPECT_TRUE(staying->IsFiring());
  staying->ShutOff();
  EXPECT_FALSE(staying->IsFiring());
}

TEST_F(SpaSteamVentsTest, LeavingAnAreaStopsItsStartUpAndShutsWhatHadStarted) {
  const Ref<SteamHazardBlock> area = Find<SteamHazardBlock>("Area");
  area->OnEnterArea();
  EXPECT_TRUE(Vent("Row 1")->IsFiring());
  // Row 1 already fires while the other two still wait their turn, so leaving has to shut the one
  // and cancel the rest.
  area->OnExitArea();
  RunSeconds(1.5f);
  for (const char* name : {"Row 1", "Row 2", "Row 3"}) {
    EXPECT_FALSE(Vent(name)->IsFiring()) << name;
  }
  // Entering again shows that the cancelled start-up does not block a new one.
  area->OnEnterArea();
  EXPECT_TRUE(Vent("Row 1")->IsFiring());
  EXPECT_TRUE(RunUntil([] { return Vent("Row 3")->IsFiring(); }, 2.5f)) << "one after another";
}

TEST_F(SpaSteamVentsTest, AJetGrowsInSpraysAndShrinksOutOnItsTimer) {
  const Ref<SpaSteamJet> jet = Find<SpaSteamJet>("Jet");
  const Ref<Transform> root = Find("Jet/Root")->GetTransform();
  RunSeconds(15.0f);
  EXPECT_FALSE(jet->IsActive()) << "without oscillation it stays off";
  EXPECT_EQ(root->GetLocalScale(), Vec3::Zero());

  jet->oscillate = true;
  jet->Activate(4.0f);
  // Times since Activate: growing at 0.5 s, full at 1.1 s, shrinking at 5.1 s, gone at 6.2 s, and
  // full again by 9.7 s. IsActive holds at full size, not while the jet grows or shrinks.
  RunSeconds(0.5f);
  EXPECT_FALSE(jet->IsActive()) << "still growing";
  RunSeconds(0.6f);
  EXPECT_TRUE(jet->IsActive());
  EXPECT_TRUE(IsNear(root->GetLocalScale(), Vec3(1, 1, 3)));
  RunSeconds(4.0f);
  EXPECT_FALSE(jet->IsActive()) << "shrinking after 4 s of spray";
  RunSeconds(1.1f);
  EXPECT_TRUE(IsNear(root->GetLocalScale(), Vec3::Zero()));
  RunSeconds(2.0f);
  EXPECT_TRUE(RunUntil([&] { return jet->IsActive(); }, 1.5f)) << "again after its pause";

  // Set while the jet is already running, and it must still hold the spray past its 4 s.
  jet->stayActive = true;
  RunSeconds(10.0f);
  EXPECT_TRUE(jet->IsActive());
  // Overrides stayActive and clears oscillate. The 12 s are longer than a whole cycle, so a
  // restart would have shown.
  jet->Deactivate();
  RunSeconds(12.0f);
  EXPECT_FALSE(jet->IsActive());
  EXPECT_FALSE(jet->oscillate);
}

}  // namespace
}  // namespace vp
