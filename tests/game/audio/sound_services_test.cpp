/*
 * Tests the services built around sound events: limits on enemy sounds and loops, impact sounds,
 * the loudness meter, timeline tracks and the older split loop. Limiters and the impact player may
 * refuse a play, which shows as an empty result or an unchanged pool count. The timeline tests
 * load a stage whose track drives the event on the same object, then move the play head by running
 * time or setting it.
 */
#include "engine/animation/timeline/timeline_player.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/audio/audio_source_loudness.h"
#include "game/audio/impacts/vp_impact_audio_player.h"
#include "game/audio/legacy/deprecated_audio.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/sound_test_support.h"

namespace vp {
namespace {

using LimiterTest = SoundTest;

TEST_F(LimiterTest, TheNinthStartWithinTheIntervalIsRefused) {
  const auto fire = [&] {
    return audio->enemySoundPool->TryPlaySfx(EnemySoundType::HoverDroneFire, Vec3(),
                                             VPSpaces::World);
  };
  // All eight start in the same frame and use up the allowance. It is still spent after 0.25 s and
  // free again after 0.35 s.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(fire());
  RunSeconds(0.25f);
  EXPECT_FALSE(fire());
  RunSeconds(0.1f);
  EXPECT_TRUE(fire());
}

TEST_F(LimiterTest, LoopsAreCappedAndAStaleHandleStopsNothing) {
  const auto loop = Sound(EventType::Loop);
  LimitedAudioLoopPlayer limiter(loop, 2, false);
  int handles[3];
  const auto emitter = limiter.TryPlay(handles[0], loop->GetTransform());
  // The emitter is stopped without telling the limiter, so the next play gets the same emitter
  // while handles[0] still refers to its earlier use.
  emitter->Stop();
  ASSERT_EQ(limiter.TryPlay(handles[1], loop->GetTransform()), emitter);
  // The limit of two is reached although a single emitter is sounding, because the first handle
  // has not been given back.
  EXPECT_FALSE(limiter.TryPlay(handles[2], loop->GetTransform()));

  // Neither the handle of the refused play nor the stale one may stop the emitter, which now
  // belongs to handles[1].
  limiter.StopEmitter(handles[2]);
  limiter.StopEmitter(handles[0]);
  EXPECT_TRUE(emitter->IsPlaying());
  limiter.StopEmitter(handles[1]);
  EXPECT_FALSE(emitter->IsPlaying());
  EXPECT_EQ(limiter.GetActiveCount(), 0);
}

TEST_F(LimiterTest, EachKindOfSoundMustUseItsOwnCall) {
  // The errors are announced before the calls that log them, as each wrong call below must both
  // report and refuse.
  ExpectError("Loop events must use TryPlayLoopSfx");
  ExpectError("TryPlayLoopSfx called with OneShot event EnemySounds/HoverDroneFire/");
  VPEnemySoundEventPool& enemies = *audio->enemySoundPool;
  const auto target = audio->GetTransform();
  // The handle starts at a value other than -1, so the -1 afterwards must have been written by the
  // refused call.
  int handle = 5;
  EXPECT_FALSE(enemies.TryPlaySfx(EnemySoundType::HoverDroneMovement, target));
  EXPECT_FALSE(enemies.TryPlayLoopSfx(EnemySoundType::HoverDroneFire, handle, target));
  EXPECT_EQ(handle, -1);
  const auto emitter = enemies.TryPlayLoopSfx(EnemySoundType::HoverDroneMovement, handle, target);
  enemies.StopLoopSfx(EnemySoundType::HoverDroneMovement, handle);
  EXPECT_FALSE(emitter->IsPlaying());
}

class ImpactTest : public SoundTest {
 protected:
  // Reports an impact with one contact, at the given distance along x, and tells whether it was
  // played. No frame passes between the two counts, so a larger count means that this call took an
  // emitter.
  bool Hit(float impulse, float distance = 1.0f, bool priority = false) {
    Collision collision{.collider = other, .impulse = {0.0f, impulse, 0.0f}, .contactCount = 1};
    collision.contacts[0].point = {distance, 0.0f, 0.0f};
    const int before = audio->spatializedPool->GetActiveCount();
    VPImpactAudioPlayer::Find()->PlayImpactSound(
        collision, VPImpactAudioPlayer::ImpactSoundType::Metal, priority);
    return audio->spatializedPool->GetActiveCount() > before;
  }

  Ref<BoxCollider> other = Spawn<BoxCollider>();
};

TEST_F(ImpactTest, FaintFarAndForeignImpactsNeedPriority) {
  // The first two refusals each differ from the accepted hit in one respect, strength or distance;
  // the later one differs in layer. The last hit fails on all three counts and is played because
  // it has priority.
  EXPECT_FALSE(Hit(0.2f));
  EXPECT_FALSE(Hit(1.0f, 25.0f));
  EXPECT_TRUE(Hit(1.0f));
  EXPECT_FLOAT_EQ(Heard(Find<VPAudioEvent>("Metal")), 0.45f);
  other->GetSceneObject()->SetLayer(23);
  EXPECT_FALSE(Hit(1.0f));
  EXPECT_TRUE(Hit(0.2f, 25.0f, true));
}

TEST_F(ImpactTest, ThreeStartInAFrameAndElevenAreAlive) {
  // Five hits are tried in each frame. Three frames admit three each, making nine; the fourth
  // admits two, which reaches eleven, and the fifth none.
  for (const int admitted : {3, 3, 3, 2, 0}) {
    int played = 0;
    for (int i = 0; i < 5; ++i) played += Hit(1.0f);
    EXPECT_EQ(played, admitted);
    RunFrames();
  }
  // Half a second lets earlier impacts finish and makes room again.
  RunSeconds(0.5f);
  EXPECT_TRUE(Hit(1.0f));
}

using LoudnessTest = SoundTest;

TEST_F(LoudnessTest, ReadsASquareWaveInEveryMode) {
  const auto loop = Sound(EventType::Loop, 0.3f);
  loop->data->volume = 0.5f;
  loop->PlayOnSelf();
  const auto meter = Spawn<AudioSourceLoudness>();
  meter->audioEvent = loop;
  // The magnitude of a square wave is constant, so all the modes must agree on 1, or on 0.5 when
  // the source volume counts. The 0.6 s let the filtered value settle after each change.
  for (const auto mode : EnumValues<AudioSourceLoudness::SampleMode>()) {
    for (const bool accountsForVolume : {false, true}) {
      meter->Mode = mode;
      meter->AccountForSourceVolume = accountsForVolume;
      RunSeconds(0.6f);
      EXPECT_NEAR(meter->GetFilteredLoudness(), accountsForVolume ? 0.5f : 1.0f, 0.01f);
    }
  }
  loop->Stop();
  RunFrames();
  // One frame after the stop the value has fallen by 13 / 72 of itself, from 0.5 to about 0.41, so
  // it glides down instead of dropping to 0.
  EXPECT_NEAR(meter->lerpLoudness, 0.5f * (1.0f - 13.0f / 72.0f), 0.01f);
}

class SoundTrackTest : public SoundTest {
 protected:
  // Doubled braces are literal ones for the formatter; the two single pairs take the track class
  // and the clips. The binding is matched to the track by the name Sound, and its target is the
  // stage object itself.
  void PlayTrack(std::string_view trackClass, std::string_view clips) {
    LoadObjects(fmt::format(R"({{"name": "Stage", "components": {{
        "VPAudioEvent": {{"sound": "@sounds/hum_loop", "data": {{"eventType": "Loop"}}}},
        "TimelinePlayer": {{"bindings": [{{"track": "Sound", "target": "."}}], "timeline":
          {{"duration": 20, "tracks": [{{"class": "{}", "name": "Sound", "clips": [{}]}}]}}}}}}}})",
                            trackClass, clips));
    event = Find<VPAudioEvent>("Stage");
    player = Find<TimelinePlayer>("Stage");
    player->Play();
  }

  Ref<VPAudioEvent> event;
  Ref<TimelinePlayer> player;
};

TEST_F(SoundTrackTest, AClipPlaysItsOwnSettingsOnceAndPausesWithThePlayHead) {
  PlayTrack("VPAudioEventTrack",
            R"({"start": 0.5, "asset": {"class": "VPAudioEventClip", "template":
      {"audioData": {"eventType": "Loop", "volume": 0.3, "clipData": {"clip": "@sounds/voice_1s"}}}}})");
  RunSeconds(0.4f);
  EXPECT_FALSE(event->IsPlaying());
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(Heard(event), 0.3f);
  // The play head is now at about 1.7 s and has left the clip, which pauses the emitter and keeps
  // it.
  RunSeconds(1.0f);
  EXPECT_TRUE(event->GetLastAttachedEmitter()->IsPaused());
  // Moving back into the clip must go on with a single emitter rather than start a second beside
  // it.
  player->SetTime(0.6);
  RunFrames(2);
  EXPECT_TRUE(event->IsPlaying());
  EXPECT_EQ(audio->flatPool->GetActiveCount(), 1);
}

TEST_F(SoundTrackTest, ALoopFadesOutByItsClipsEndAndTheNextMayOverlap) {
  PlayTrack("VPLoopingAudioEventTrack", R"(
      {"duration": 2, "asset": {"class": "VPLoopingAudioEventClip", "_template": {"_fadeOutDuration": 1}}},
      {"start": 1.8, "duration": 2, "asset": {"class": "VPLoopingAudioEventClip"}})");
  // The fade fills the last second of the first clip, from 1 to 2 s, so it is half done at 1.5 s.
  RunSeconds(1.5f);
  EXPECT_NEAR(Heard(event), 0.5f, 0.05f);
  EXPECT_EQ(audio->flatPool->GetActiveCount(), 1);
  RunSeconds(1.0f);
  EXPECT_FALSE(event->IsPlaying());
  // The second clip begins at 1.8 s, before the first has ended, so it plays on an event created
  // at run time and keeps its full volume.
  EXPECT_EQ(Heard(Find<VPAudioEvent>("--- Runtime AudioEvent ---")), 1.0f);
  player->Stop();
  RunFrames(2);
  EXPECT_EQ(audio->flatPool->GetActiveCount(), 0);
}

TEST_F(ImpactTest, ARelayMakesAFallingBodyHeard) {
  LoadObjects(R"({"name": "Ball", "position": [0, 1.5, 0], "components": {"SphereCollider": {},
      "RigidBody": {}, "ObjectTrigger": {}, "SimpleImpactSoundPlayer": {"reporter": "."}}})");
  // The event is polled because the impact sound could already be over if it were checked once at
  // the end.
  EXPECT_TRUE(RunUntil([] { return Find<VPAudioEvent>("Vuzi")->IsPlaying(); }, 1.0f));
}

using LegacySoundTest = SoundTest;

TEST_F(LegacySoundTest, ALoopIsSplitAndPausesAtNoVolume) {
  LoadObjects(R"({"name": "Old", "components": {"DeprecatedAudioLoop":
      {"flatSource": "Flat", "loop": {"clip": "@sounds/hum_loop", "spatial": 0.25}}},
    "children": [{"name": "Flat", "components": {"AudioSource": {}}}]})");
  RunFrames();
  const auto loop = Find<DeprecatedAudioLoop>("Old");
  const auto spatial = Find<AudioSource>("Old");
  loop->Play();
  // No volume halts the sources; raising it again must restart them within the call, with no frame
  // between.
  loop->SetSourceVolume(0.0f);
  RunFrames();
  EXPECT_FALSE(spatial->IsPlaying());
  loop->SetSourceVolume(0.5f);
  EXPECT_TRUE(spatial->IsPlaying());
  // The spatial share is 0.25, so a volume of 0.5 splits into 0.125 here and 0.375 on the flat
  // source.
  EXPECT_EQ(spatial->volume, 0.125f);
  EXPECT_EQ(Find<AudioSource>("Old/Flat")->volume, 0.375f);
}

}  // namespace
}  // namespace vp
