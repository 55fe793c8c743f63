/*
 * Checks the parts that turn a voice's loudness into movement or light: mouths, lamps, pixel
 * screens and an eye, and also the switching of a jumbotron. Most tests load an object named
 * "Talker" from JSON, force a loudness on it, let frames pass and read back scales or which
 * children are active. The mouth test plays real lines instead, so the loudness there comes from
 * the voices.
 */
#include "dialogue_test.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/audio/audio_source_loudness.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/talkers/loudness_readers.h"
#include "game/dialogue/talkers/prop_talkers.h"
#include "game/dialogue/talkers/roro_eye_talker.h"

namespace vp {
namespace {

class TalkerTest : public WorldTest {
 protected:
  static void SetLevel(float level, int frames = 2) {
    const auto loudness = Find<AudioSourceLoudness>("Talker");
    // lerpLoudness is set along with the override so that the level holds from the first frame
    // instead of easing in.
    loudness->OverrideLoudness = loudness->lerpLoudness = level;
    RunFrames(frames);
  }

  /// A 1 for each active child of the object, a 0 for the others.
  static std::string Lit(std::string_view parent) {
    std::string lit;
    for (const auto lamp : Find(parent)->GetTransform()->GetChildren()) {
      lit += lamp->GetSceneObject()->IsActiveSelf() ? '1' : '0';
    }
    return lit;
  }
};

TEST_F(DialogueTest, AMouthMovesWithTheVoiceAndSnapsBackAfterIt) {
  const auto reader = razoze->AddComponent<VPDialogueLoudness>();
  reader->source = razoze;
  Content::AddMemoryFile("face.json", R"({"name": "Face", "template": "@templates/dialogue/speaker",
    "components": {"VPNpc": {"identity": "Vuzi"}, "VPTalkBaseMovement": {
      "loudness": ".", "sdNPC": ".", "objectToAnimate": "Jaw", "movementAnim": true,
      "directionPosMovement": [0, -1, 0], "movementMultiplied": 5}},
    "children": [{"name": "Jaw"}]})");
  const auto face = Instantiate(Content::Load<VPDialogueSource>("face"));
  const auto jaw = face->GetTransform()->FindChild("Jaw");
  face->PlayDialogueImmediately(Sample("reply"));
  Sample("hello")->PlayImmediately();
  // Both must hold in one frame: the jaw moves with the face's own reply while the reader hears
  // the other speaker's line. The movement's direction is (0, -1, 0), so an open jaw has a
  // negative y.
  EXPECT_TRUE(RunUntil(
      [&] { return jaw->GetLocalPosition().y < -0.1f && reader->GetLoudness() > 0.01f; }, 1.5f));
  face->StopAndRemoveAllDialogueFromQueue();
  RunFrames();
  EXPECT_TRUE(IsNear(jaw->GetLocalPosition(), Vec3::Zero()));
}

TEST_F(TalkerTest, ARowOfLampsIgnoresSmallChangesAndNeverFills) {
  LoadObjects(R"({"name": "Talker", "components": {"AudioSourceLoudness": {},
    "ObjectArrayTalker": {"_loudness": ".", "_objects": ["A", "B", "C", "D"]}},
    "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}]})");
  // The order matters, as a level is compared with the one before. With four lamps each stands for
  // 0.25, so 0.26 would light the first, but it is only 0.02 above 0.24 and is ignored; 0.3 is far
  // enough. At 2.0 the last lamp still stays dark.
  const std::pair<float, const char*> cases[] = {
      {0.24f, "0000"}, {0.26f, "0000"}, {0.3f, "1000"}, {2.0f, "1110"}};
  for (const auto& [level, lit] : cases) {
    SetLevel(level);
    EXPECT_EQ(Lit("Talker"), lit) << level;
  }
}

TEST_F(TalkerTest, AnElevatorScreenShowsTheNewestValueInItsLastColumnButOne) {
  LoadObjects(R"({"name": "Talker", "components": {"AudioSourceLoudness": {},
    "ElevatorTalker": {"_loudness": ".", "_screens": ["Screen"]}},
    "children": [
      {"name": "Screen", "components": {"ElevatorTalkerScreen": {"_xDim": 3, "_yDim": 2, "_pixelTemplate": "../Pixel"}}},
      {"name": "Pixel", "components": {"ElevatorTalkerPixel": {"_onRoot": "On", "_offRoot": "Off"}},
       "children": [{"name": "On"}, {"name": "Off"}]}]})");
  SetLevel(0.1f, 9);
  std::string lit;
  for (const auto pixel : Find("Screen")->GetTransform()->GetChildren()) {
    lit += pixel->FindChild("On")->GetSceneObject()->IsActiveSelf() ? '1' : '0';
  }
  // Pixels come column by column, two to a column, so index 2 is the first pixel of the middle
  // column, the last but one of three.
  EXPECT_EQ(lit, "001000");
}

TEST_F(TalkerTest, TheDaverudHoldsItsPoseAfterALongSilence) {
  LoadObjects(R"({"name": "Talker", "components": {"AudioSourceLoudness": {},
    "DaverudTimelineTalker": {"loudness": ".", "mouthTrans": "Mouth", "maxLoudnessMemoryDuration": 0.5}},
    "children": [{"name": "Mouth"}]})");
  const auto mouth = Find("Mouth")->GetTransform();
  SetLevel(1.0f / 30.0f);
  EXPECT_TRUE(IsNear(mouth->GetLocalScale(), {1.05f, 1.1f, 1.0f}));
  // The silence must outlast the 0.5 seconds of memory. After that the talker stops writing the
  // pose, so a scale set from outside survives the next frames instead of being overwritten.
  SetLevel(0.0f, 40);
  mouth->SetLocalScale(Vec3::Splat(3.0f));
  RunFrames();
  EXPECT_TRUE(IsNear(mouth->GetLocalScale(), Vec3::Splat(3.0f)));
}

TEST_F(TalkerTest, TheEyeGlidesToAnEmotionAndSwellsWithSpeech) {
  Spawn<GlobalCoroutineContainer>();
  LoadObjects(R"({"name": "Talker", "components": {"AudioSourceLoudness": {},
    "MeshRenderer": {"mesh": "@builtin/sphere", "materials": ["@materials/palette#white"]},
    "RoroEyeTalker": {"loudness": ".", "baseRoot": ".", "pupilTransform": "Pupil", "irisRenderer": ".",
      "colorsByEmotion": ["#ffffff", "#ff0000"], "targetScalesByEmotion": [[1, 1], [2, 0.5]]}},
    "children": [{"name": "Pupil"}]})");
  Find<RoroEyeTalker>("Talker")->ApplyEmotion(NpcEmotion::Cheery);
  // The 100 frames let the glide finish. Cheery picks the second colour and scale, and speech
  // swells the pupil by 1.3, from (2, 0.5, 1) to (2.6, 0.65, 1.3).
  SetLevel(1.0f / 3.0f, 100);
  EXPECT_TRUE(IsNear(Find("Talker")->GetTransform()->GetLocalScale(), Vec3::Splat(1.4f)));
  EXPECT_TRUE(
      IsNear(Find("Pupil")->GetTransform()->GetLocalScale(), Vec3(2.0f, 0.5f, 1.0f) * 1.3f));
  const Color iris = Find<MeshRenderer>("Talker")->GetMaterial(0)->GetColor("_OverrideVertexColor");
  EXPECT_TRUE(IsNear(iris.ToVec4().XYZ(), {1.6f, 0.1f, 0.1f}));
}

TEST_F(TalkerTest, TheJumbotronSwapsItsScreensBehindAWipe) {
  Spawn<GlobalCoroutineContainer>();
  // The fragment also closes the child object it is put into, so the pieces below open a brace
  // that they do not close.
  const std::string screen =
      R"("components": {"MeshRenderer": {"materials": ["@materials/palette#white"]}}})";
  LoadObjects(R"({"name": "Talker", "components": {"AudioSourceLoudness": {}, "JumbotronTalker": {
      "_loudness": ".", "_scaleRoot": ".", "SFX_On": {"sound": "@sounds/power_up"},
      "ScreenRenderer": "On", "ScreenRendererInsideRebuild": "Wipe", "ScreenRendererOff": "Off"}},
    "children": [{"name": "On", "active": false, )" +
              screen + R"(, {"name": "Wipe", "active": false, )" + screen +
              R"(, {"name": "Off", )" + screen + "]}");
  RunFrames();
  Find<JumbotronTalker>("Talker")->JumbotronOn();
  RunSeconds(1.4f);
  // The digits stand for On, Wipe and Off in that order. All three are active while the wipe
  // covers the swap, and by 1.6 seconds only the screen that was asked for is left.
  EXPECT_EQ(Lit("Talker"), "111");
  RunSeconds(0.2f);
  EXPECT_EQ(Lit("Talker"), "100");
  Find<JumbotronTalker>("Talker")->JumbotronOff();
  RunSeconds(1.6f);
  EXPECT_EQ(Lit("Talker"), "001");
}

}  // namespace
}  // namespace vp
