/*
 * Plays sound events through small emitter pools and checks who gets an emitter, who loses one and
 * what state it carries over. The fixture's flat pool has two emitters and does not grow, so a
 * third sound must either cut one or be refused. Events hold on to emitters that the pools may
 * take back, reuse or destroy, and most tests follow one emitter through such a change.
 */
#include "game/audio/music/vp_music_event.h"
#include "game/audio/sound_test_support.h"
#include "game/shell/scenes/vp_change_scenes.h"

namespace vp {
namespace {

class EmitterPoolTest : public SoundTest {
 protected:
  EmitterPoolTest()
      : SoundTest(
            R"({"FlatPool": {"components": {"VPAudioPool": {"poolSize": 2, "stretchy": false}}}})") {
  }
};

TEST_F(EmitterPoolTest, AFullPoolCutsOneShotsFirstAndThenLoops) {
  const auto shot = Sound(EventType::OneShot);
  const auto loop = Sound(EventType::Loop);
  loop->PlayOnSelf();
  const auto shotEmitter = shot->PlayOnSelf();
  EXPECT_FALSE(Sound(EventType::OneShot)->PlayOnSelf());
  // The one-shot gives way to the loop, which gets the very emitter it had. A further loop is
  // refused below, as loops do not cut each other.
  EXPECT_EQ(Sound(EventType::Loop)->PlayOnSelf(), shotEmitter);
  EXPECT_FALSE(shot->PlayOnSelf()) << "its target no longer has that emitter";
  EXPECT_FALSE(Sound(EventType::Loop)->PlayOnSelf());

  // Music may cut a plain loop, and it takes the place of the one that started first.
  EXPECT_TRUE(Sound<VPMusicEvent>(EventType::Loop)->PlayOnSelf());
  EXPECT_FALSE(loop->IsPlaying());
  EXPECT_TRUE(Sound(EventType::Dialogue)->PlayOnSelf());
  EXPECT_FALSE(Sound(EventType::Dialogue)->PlayOnSelf());
  // The four refusals are the second one-shot, the first one-shot's retry, the third loop and the
  // second dialogue line.
  EXPECT_EQ(CountLogged("Flat Pool is Full. Event: Sound will not play"), 4);

  ExpectError("Tried to play event Sound while pool was full");
  EXPECT_FALSE(shot->PlayEvent(Vec3(), VPSpaces::World));
}

TEST_F(EmitterPoolTest, AStretchyPoolMakesEmittersAndDestroysThem) {
  audio->flatPool->stretchy = true;
  const auto shot = Sound(EventType::OneShot, 0.1f);
  Ref<Emitter> extra;
  // The pool holds two, so the third turn makes the extra emitter that is followed from here.
  for (int i = 0; i < 3; ++i) extra = shot->PlayEvent(Vec3(), VPSpaces::World);
  int returns = 0;
  extra->OnReturnToPool.Add(*shot, [&] { ++returns; });
  RunFrames(3);
  EXPECT_TRUE(extra->IsPlaying());
  RunFrames(7);
  // The emitter was destroyed and not kept, so the reference now reads as empty; its return was
  // still announced, once.
  EXPECT_FALSE(extra);
  EXPECT_EQ(returns, 1);
}

TEST_F(EmitterPoolTest, AReturnedEmitterStartsItsNextSoundFromThatSoundsSettingsAlone) {
  const auto first = Sound(EventType::OneShot, 0.1f);
  const Ref<Emitter> emitter = first->PlayEvent(Vec3(), VPSpaces::World);
  ASSERT_TRUE(emitter);
  // Changes the emitter's own settings, which must not survive into the next sound that it plays.
  emitter->GetBackingData().roroAudio = true;
  emitter->GetBackingData().switchToFlatOnMechPosession = true;
  RunFrames(10);
  ASSERT_FALSE(emitter->IsPlaying());

  const auto next = Sound(EventType::OneShot, 0.1f);
  next->data->volume = 0.5f;
  const Ref<Emitter> again = next->PlayEvent(Vec3(), VPSpaces::World);
  ASSERT_EQ(again, emitter) << "the first free emitter of the pool";
  EXPECT_EQ(again->GetBackingData().volume, 0.5f);
  EXPECT_FALSE(again->GetBackingData().roroAudio);
  EXPECT_FALSE(again->GetBackingData().switchToFlatOnMechPosession);
}

TEST_F(EmitterPoolTest, ALoopEndsWithItsEvent) {
  const auto loop = Sound(EventType::Loop);
  // The source is fetched beforehand, because the event can no longer be asked once it is
  // destroyed.
  const auto source = loop->PlayOnSelf()->flatSource;
  Destroy(loop);
  RunFrames(2);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(EmitterPoolTest, ASharedEmitterLeavesItsEarlierGroup) {
  const auto plain = Sound(EventType::OneShot);
  const auto routed = Sound(EventType::OneShot);
  routed->data->overrideDefaultMixer = true;
  routed->data->overrideMixer = VPAudio::VPMixer::Dialogue;
  // Played at the other event's transform, so both events use one emitter. When the second plays
  // without an override, the link to the dialogue group has to go.
  routed->PlayEvent(plain->GetTransform());
  plain->PlayOnSelf();
  EXPECT_TRUE(audio->dialogueMixer->inputs.empty());
}

TEST_F(EmitterPoolTest, InteriorSoundsCanBeRecalled) {
  const auto inside = Sound(EventType::Loop);
  // The layer of the event's object is what makes its emitter an interior one.
  inside->GetSceneObject()->SetLayer(23);
  EXPECT_TRUE(inside->PlayOnSelf()->IsInteriorEmitter());
  const auto outside = Sound(EventType::Loop);
  outside->PlayOnSelf();
  Emitter::ReturnAllInteriorEmitters();
  EXPECT_FALSE(inside->IsPlaying());
  EXPECT_TRUE(outside->IsPlaying());
}

TEST_F(EmitterPoolTest, TheLockdownRefusesInteriorSoundsQuietly) {
  VPChangeScenes::InteriorLockdown = true;
  const auto shot = Sound(EventType::OneShot);
  EXPECT_FALSE(shot->PlayEvent(Vec3(), VPSpaces::MechInterior));
  EXPECT_EQ(audio->flatPool->GetActiveCount(), 0);
  // A lockdown is not a full pool: the sound is refused without a message and without taking an
  // emitter.
  EXPECT_EQ(CountLogged("Pool is Full"), 0);

  shot->PlayOnSelf();
  shot->GetSceneObject()->SetLayer(23);
  EXPECT_FALSE(shot->PlayOnSelf());
  EXPECT_TRUE(shot->IsPlaying()) << "the shared emitter keeps its earlier sound";
}

TEST_F(EmitterPoolTest, InteriorSoundsTravelWithTheMech) {
  const auto mech = SpawnMech();
  const auto inside = Sound(EventType::Loop);
  inside->GetSceneObject()->SetLayer(23);
  inside->GetTransform()->SetPosition({0.0f, 0.0f, 2.0f});
  const auto emitter = inside->PlayOnSelf();
  mech->motionRoot->SetPose({10.0f, 0.0f, 0.0f}, Quat::Euler({0.0f, 90.0f, 0.0f}));
  RunFrames(2);
  // The quarter turn carries (0, 0, 2) to (2, 0, 0), and the mech's own 10 along x makes 12.
  EXPECT_TRUE(IsNear(emitter->GetTransform()->GetPosition(), {12.0f, 0.0f, 0.0f}));
  inside->Stop();
  DestroyImmediately(mech->GetSceneObject());
  // Once stopped, the emitter must not be destroyed along with the mech that it travelled with.
  EXPECT_TRUE(emitter);
}

TEST_F(EmitterPoolTest, TheOnboardVoiceIsRepeatedAtItsTalkPoint) {
  const auto mech = SpawnMech();
  const auto line = Sound(EventType::Dialogue);
  line->data->roroAudio = line->data->spatialized = true;
  const auto emitter = line->PlayOnSelf();
  const auto companion = line->allAttachedEmitters.at(0);
  EXPECT_EQ(companion->GetTargetTransform(), mech->roroTalkTarget);
  EXPECT_EQ(companion->GetTotalVolume(), 0.75f);
  emitter->Pause();
  EXPECT_TRUE(companion->IsPaused());
  emitter->Stop();
  // Stopping the first emitter must release its companion too, or the pool would still count an
  // active one.
  EXPECT_EQ(audio->spatializedPool->GetActiveCount(), 0);
}

}  // namespace
}  // namespace vp
