/*
 * Tests how pieces of music replace, mute, fade and restore one another through VPMusicManager,
 * and how triggers and area controllers drive it. The pieces are synthetic loops or events loaded
 * from inline JSON. A test starts them, lets simulated time run, then reads the volume of the
 * emitter that last played each one, or counts active emitters in the flat pool. Nothing moves
 * between those runs, so an expectation with no run before it demands an immediate effect.
 */
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/audio/music/areas/area_music_managers.h"
#include "game/audio/music/music_triggers.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/sound_test_support.h"

namespace vp {
namespace {

using Intensity = VPMusicManager::CombatMusicIntensity;

class MusicTest : public SoundTest {
 protected:
  // Over a one-second fade a frame of 1/72 s changes the volume by about 0.014, so this allows for
  // nearly three frames of drift.
  static constexpr float kTolerance = 0.04f;

  static Ref<VPMusicEvent> Piece() { return Sound<VPMusicEvent>(EventType::Loop); }
  static float HeardOn(std::string_view name) { return Heard(Find<VPAudioEvent>(name)); }

  // Starts a piece with a fade of no length; the four frames let the change take hold before
  // anything is read.
  void Start(Ref<VPMusicEvent> piece) {
    piece->PlayMusic(0.0f);
    RunFrames(4);
  }

  /// Moves a body to that place along x, and waits.
  void WalkTo(float x, float seconds) {
    // The body is loaded on first use, at x = -9 and so clear of the triggers around 0 and 5.
    // Later calls move the same body, which lets a test leave a trigger and enter it again.
    if (!walker) {
      LoadObjects(R"({"name": "Walker", "position": [-9, 0, 0],
                      "components": {"SphereCollider": {}, "RigidBody": {"isKinematic": true}}})");
      walker = Find("Walker")->GetTransform();
    }
    walker->SetPosition({x, 0.0f, 0.0f});
    RunSeconds(seconds);
  }

  Ref<VPMusicManager> music = VPMusicManager::Find();
  Ref<VPMusicEvent> first = Piece();
  Ref<VPMusicEvent> second = Piece();
  Ref<Transform> walker;
};

TEST_F(MusicTest, ACrossfadeIsHalfOutAndHalfIn) {
  Start(first);
  // The length covers both halves: one second out, then one second in. At 0.5 s the old piece is
  // at half volume and the new one has not started; at 1.5 s the old one is over and the new one
  // is at half.
  second->PlayMusic(2.0f);
  RunSeconds(0.5f);
  EXPECT_NEAR(Heard(first), 0.5f, kTolerance);
  EXPECT_FALSE(second->IsPlaying());
  RunSeconds(1.0f);
  EXPECT_FALSE(first->IsPlaying());
  EXPECT_NEAR(Heard(second), 0.5f, kTolerance);
  RunSeconds(0.6f);

  // Sharing the clip data makes the two events the same music. Had a crossfade begun, the second
  // would have dropped to about 0.8 after 0.2 s.
  first->data->clipData = second->data->clipData;
  first->PlayMusic(2.0f);
  second->PlayMusic(2.0f);
  RunSeconds(0.2f);
  EXPECT_EQ(Heard(second), 1.0f) << "the same music is not restarted";
}

TEST_F(MusicTest, FadesOfNoLengthFinishWhileTimeStandsStill) {
  Time::SetScale(0.0f);
  RunFrames();
  Start(first);
  Start(second);
  EXPECT_EQ(Heard(second), 1.0f);
  // With the second argument true the change happens within the call, so the five seconds are
  // ignored and no frame is needed.
  first->PlayMusic(5.0f, true);
  EXPECT_EQ(Heard(first), 1.0f);
  EXPECT_FALSE(second->IsPlaying());
}

TEST_F(MusicTest, CombatMusicReplacesTheBaseAndGivesItBack) {
  Start(first);
  music->StartCombatMusic(nullptr, Intensity::Low, 1.0f);
  RunSeconds(0.7f);
  EXPECT_EQ(Heard(first), 0.0f);
  EXPECT_EQ(HeardOn("CombatIntro"), 1.0f);
  EXPECT_EQ(HeardOn("CombatLow"), 0.0f);
  RunSeconds(1.0f);
  EXPECT_EQ(HeardOn("CombatLow"), 1.0f);
  EXPECT_EQ(HeardOn("CombatMedium"), 0.0f);

  // The next layer is at half volume after 0.25 s, so this blend takes half a second, and the 0.3
  // s that follow complete it.
  music->IncrementCombatMusicIntensity();
  RunSeconds(0.25f);
  EXPECT_NEAR(HeardOn("CombatMedium"), 0.5f, kTolerance);
  RunSeconds(0.3f);
  // A piece started during combat becomes the new base but stays silent until combat music ends.
  Start(second);
  EXPECT_EQ(Heard(second), 0.0f);

  // Forbidding combat music silences its layer at once, while the base returns gradually: half
  // volume after one second, full after two.
  music->SetCombatMusicAllowed(false);
  EXPECT_EQ(HeardOn("CombatMedium"), 0.0f);
  RunSeconds(1.0f);
  EXPECT_NEAR(Heard(second), 0.5f, kTolerance);
  RunSeconds(1.1f);
  Start(first);
  EXPECT_EQ(Heard(first), 1.0f) << "it was muted when it was replaced";
}

TEST_F(MusicTest, StoppingCombatMusicCutsItsIntro) {
  music->StartCombatMusic(nullptr, Intensity::High, 1.0f);
  RunFrames(5);
  music->StopAllCombatMusic(1.0f, false);
  RunSeconds(1.5f);
  EXPECT_EQ(audio->flatPool->GetActiveCount(), 0);
}

TEST_F(MusicTest, LayeredMusicFadesOutOnceForEachLayer) {
  const auto layered = Spawn<VPLayeredMusicEvent>();
  layered->layers = {first, second, Piece()};
  // Both events have a volume of 0 of their own, so the full volume heard from the first layer
  // comes from the layered event.
  first->data->volume = second->data->volume = 0.0f;
  Start(layered);
  EXPECT_EQ(Heard(first), 1.0f);
  EXPECT_EQ(Heard(second), 0.0f);
  // With three layers a length of 6 s is over after about one: three emitters are still active at
  // 0.9 s and none at 1.1 s. This fits a three-second fade-out that advances once per layer.
  music->StopMusic(6.0f);
  RunSeconds(0.9f);
  EXPECT_EQ(audio->flatPool->GetActiveCount(), 3);
  RunSeconds(0.2f);
  EXPECT_EQ(audio->flatPool->GetActiveCount(), 0);
}

TEST_F(MusicTest, DestroyedMusicStillFadesOut) {
  Start(first);
  // The source is fetched beforehand because the event can no longer be asked for its emitter once
  // its object is destroyed.
  const auto source = first->GetLastAttachedEmitter()->flatSource;
  Destroy(first->GetSceneObject());
  RunSeconds(0.25f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->volume, 0.5f, kTolerance);
  RunSeconds(0.3f);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(MusicTest, PersistentMusicOutlastsItsParentUntilReplaced) {
  LoadObjects(R"({"name": "Level", "children": [{"name": "Theme", "components": {"VPMusicEvent": {
      "sound": "@sounds/music_calm", "data": {"eventType": "Loop"},
      "playSelfOnEnable": true, "persistThroughSceneLoad": true}}}]})");
  const auto theme = Find<VPMusicEvent>("Theme");
  Destroy(Find("Level"));
  // Destroyed music without persistence is silent after about half a second, so full volume after
  // 0.6 s shows that no fade began.
  RunSeconds(0.6f);
  EXPECT_EQ(Heard(theme), 1.0f);
  Start(first);
  EXPECT_FALSE(theme);
  EXPECT_EQ(Heard(first), 1.0f);
}

TEST_F(MusicTest, ALocalTriggerStopsOrRestoresTheMusicEachTime) {
  // An event described inside another component is found under that component's object, which is
  // why the name Bar reaches the trigger's music.
  LoadObjects(
      R"({"name": "Bar", "components": {"BoxCollider": {"isTrigger": true}, "LocalMusicTrigger":
      {"musicEvent": {"sound": "@sounds/music_bright", "data": {"eventType": "Loop"}}}}})");
  for (int visit = 0; visit < 3; ++visit) {
    // The first two visits have no base music, so leaving just stops the trigger's piece. On the
    // third there is one, and leaving must bring it back.
    if (visit == 2) Start(first);
    WalkTo(0.0f, 0.4f);
    EXPECT_EQ(HeardOn("Bar"), 1.0f);
    WalkTo(9.0f, 0.4f);
    EXPECT_EQ(HeardOn("Bar"), 0.0f);
  }
  EXPECT_EQ(Heard(first), 1.0f);
}

TEST_F(MusicTest, TheFinishedEventWaitsForDestruction) {
  LoadObjects(R"({"name": "Jingle", "components": {"OnMusicFinishedEvent":
                  {"_musicEvent": {"sound": "@sounds/beep"}}}})");
  int finishes = 0;
  Find<OnMusicFinishedEvent>("Jingle")->OnMusicFinished.Add(*first, [&] { ++finishes; });
  RunSeconds(0.5f);
  EXPECT_EQ(finishes, 0);
  // Half a second of playing raises nothing; destroying the event component is what runs the
  // callback, and it runs once.
  Destroy(Find<VPMusicEvent>("Jingle"));
  RunFrames(4);
  EXPECT_EQ(finishes, 1);
}

TEST_F(MusicTest, ThePlazasTriggersRestartItsOwnMusicAndSpareOthers) {
  // Start is a trigger while Stop is a plain collider, yet walking into either must work.
  LoadObjects(R"({"name": "Plaza", "components": {"PlazaDestroyedMusicManager": {"_musics": [{
      "_musicEvent": {"sound": "@sounds/music_tense", "data": {"eventType": "Loop"}},
      "_startMusicCollidersParent": "Start", "_stopMusicCollidersParent": "Stop"}]}},
    "children": [{"name": "Start", "components": {"BoxCollider": {"isTrigger": true}}},
                 {"name": "Stop", "position": [5, 0, 0], "components": {"BoxCollider": {}}}]})");
  for (int visit = 0; visit < 2; ++visit) {
    WalkTo(0.0f, 1.6f);
    EXPECT_EQ(HeardOn("Plaza"), 1.0f);
    WalkTo(5.0f, 3.1f);
    EXPECT_EQ(audio->flatPool->GetActiveCount(), 0);
  }
  // This music is not the plaza's own, so entering Start must leave it at full volume.
  Start(first);
  WalkTo(0.0f, 0.5f);
  EXPECT_EQ(Heard(first), 1.0f);
}

TEST_F(MusicTest, AreaControllersChooseTheirPieces) {
  LoadObjects(R"({"name": "Hotel", "components": {"MergeHotelMusicManager":
      {"lobbyMusic": {"sound": "@sounds/music_calm", "data": {"eventType": "Loop"}}}}})");
  RunSeconds(0.2f);
  EXPECT_EQ(HeardOn("Hotel"), 1.0f);
  Find<MergeHotelMusicManager>("Hotel")->PlayMusic(nullptr);
  RunSeconds(0.6f);
  EXPECT_FALSE(music->PlayingMusic());

  LoadObjects(R"({"name": "Spa", "components": {
      "VPMusicEvent": {"sound": "@sounds/music_calm", "data": {"eventType": "Loop"}},
      "VPLayeredMusicEvent": {"layers": ["."]},
      "RezovudovMusicManager": {"spaThemes": ["."], "gymTheme": "."}}})");
  const auto spa = Find<RezovudovMusicManager>("Spa");
  spa->PlaySpaMusic();
  // Index 7 lies outside the list of one theme. The three calls must leave two active emitters,
  // counted before a frame has run.
  spa->PlaySpaMusic(7);
  spa->PlayGymMusic();
  EXPECT_EQ(audio->flatPool->GetActiveCount(), 2);
}

}  // namespace
}  // namespace vp
