#include "game/audio/music/vp_music_event.h"
#include "game/audio/sound_test_support.h"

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
  EXPECT_EQ(Sound(EventType::Loop)->PlayOnSelf(), shotEmitter);
  EXPECT_FALSE(shot->PlayOnSelf()) << "its target no longer has that emitter";
  EXPECT_FALSE(Sound(EventType::Loop)->PlayOnSelf());

  EXPECT_TRUE(Sound<VPMusicEvent>(EventType::Loop)->PlayOnSelf());
  EXPECT_FALSE(loop->IsPlaying());
  EXPECT_TRUE(Sound(EventType::Dialogue)->PlayOnSelf());
  EXPECT_FALSE(Sound(EventType::Dialogue)->PlayOnSelf());
  EXPECT_EQ(CountLogged("Flat Pool is Full. Event: Sound will not play"), 4);

  ExpectError("Tried to play event Sound while pool was full");
  EXPECT_FALSE(shot->PlayEvent(Vec3(), VPSpaces::World));
}

TEST_F(EmitterPoolTest, AStretchyPoolMakesEmittersAndDestroysThem) {
  audio->flatPool->stretchy = true;
  const auto shot = Sound(EventType::OneShot, 0.1f);
  Ref<Emitter> extra;
  for (int i = 0; i < 3; ++i) extra = shot->PlayEvent(Vec3(), VPSpaces::World);
  int returns = 0;
  extra->OnReturnToPool.Add(*shot, [&] { ++returns; });
  RunFrames(3);
  EXPECT_TRUE(extra->IsPlaying());
  RunFrames(7);
  EXPECT_FALSE(extra);
  EXPECT_EQ(returns, 1);
}

TEST_F(EmitterPoolTest, ALoopEndsWithItsEvent) {
  const auto loop = Sound(EventType::Loop);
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
  routed->PlayEvent(plain->GetTransform());
  plain->PlayOnSelf();
  EXPECT_TRUE(audio->dialogueMixer->inputs.empty());
}

TEST_F(EmitterPoolTest, InteriorSoundsCanBeRecalled) {
  const auto inside = Sound(EventType::Loop);
  inside->GetSceneObject()->SetLayer(23);
  EXPECT_TRUE(inside->PlayOnSelf()->IsInteriorEmitter());
  const auto outside = Sound(EventType::Loop);
  outside->PlayOnSelf();
  Emitter::ReturnAllInteriorEmitters();
  EXPECT_FALSE(inside->IsPlaying());
  EXPECT_TRUE(outside->IsPlaying());
}

}  // namespace
}  // namespace vp
