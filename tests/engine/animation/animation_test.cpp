/*
 * Checks how clips, state machines and node graphs pose objects and set component fields. The
 * tests build their scenes from a template, inline JSON or plain calls, move time on by running
 * frames or by advancing an animator directly, and compare the result with a value worked out
 * beforehand. Two small components serve as targets that the JSON can name, one for curves and
 * events and one for the checks made when content loads. An error that a load should raise is
 * announced with ExpectError before the load, so that order has to stay.
 */
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_graph.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/content/content.h"
#include "engine/math/color.h"
#include "engine/scene/prelude.h"
#include "support/world_test.h"

namespace vp {

// Offers clips three kinds of target: a member of a value (tint.g), an element of a vector
// (levels.1) and an operation. count is not among the described fields; it changes through Add, so
// it adds up the events raised.
class AnimatedLamp final : public Component {
 public:
  Color tint;
  // Starts with two elements so that a curve on "levels.1" has one to write to.
  std::vector<float> levels{0.0f, 0.0f};
  int count = 0;

  void Add(int amount) { count += amount; }

  VP_DESCRIBED(AnimatedLamp);
};

VP_DESCRIBE(AnimatedLamp, Component) {
  VP_FIELDS(tint, levels);
  VP_OPERATIONS(Add);
}

/// Sets parameters on its animators, but only poses the one marked.
class AnimatorDriver final : public Component {
 public:
  Ref<Animator> animator;
  std::vector<Ref<Animator>> others;
  Ref<Animator> posed;

  VP_DESCRIBED(AnimatorDriver);
};

VP_DESCRIBE(AnimatorDriver, Component) {
  VP_FIELDS(animator, others, posed);
  // Exempts posed from the demand for a state machine. The rig below points it at Hand, whose
  // animator has none, and must still load.
  VP_MARK(posed, PosedByGraph{});
}

namespace {

class AnimationTest : public WorldTest {
 protected:
  // Keeps position.x at one value from 0 to 1 s, so a blended position depends on the weights and
  // not on the moment of sampling.
  static Ref<AnimationClip> HoldingX(float x) {
    const auto clip = Create<AnimationClip>();
    clip->AddCurve({"", "", "position.x", Curve::Constant(0, 1, x)});
    return clip;
  }
};

TEST_F(AnimationTest, TriggersMoveTheStateMachineAndFadesBlend) {
  LoadObjects(R"({"template": "@templates/animation/gate"})");
  const auto animator = Find<Animator>("Gate");
  const auto leaf = Find("Gate/Leaf")->GetTransform();
  EXPECT_TRUE(animator->GetCurrentState().HasTag("idle"));
  animator->SetTrigger(Animator::Hash("open"));
  // A trigger that no parameter matches must leave the machine working: the next frame still
  // enters Open.
  animator->SetTrigger("unknown");
  RunFrames();
  EXPECT_TRUE(animator->GetCurrentState().HasName("Open"));
  EXPECT_FLOAT_EQ(animator->GetCurrentState().length, 2.0f);
  // Taking the transition used the trigger up, so it reads false without being reset.
  EXPECT_FALSE(animator->GetBool("open"));
  animator->Advance(5.0f);
  EXPECT_TRUE(IsNear(leaf->GetLocalPosition(), {0, 3, 0}));

  animator->SetTrigger("close");
  // Starts the fade without moving time, which keeps the work of entering the transition out of
  // the allocation count below.
  animator->Advance(0.0f);
  EXPECT_EQ(CountAllocations([&] { animator->Advance(0.5f); }), 0);
  EXPECT_TRUE(animator->GetNextState().HasName("Shut"));
  // Half a second into the fade the leaf is midway between open at 3 and shut at 1: (3 + 1) / 2 =
  // 2.
  EXPECT_TRUE(IsNear(leaf->GetLocalPosition(), {0, 2, 0}));

  // A disabled animator stands still. The second that passes here would otherwise have ended the
  // fade, of which half a second was left; once enabled again, 0.6 s finishes it.
  animator->SetEnabled(false);
  RunSeconds(1.0f);
  EXPECT_TRUE(animator->IsInTransition());
  animator->SetEnabled(true);
  RunSeconds(0.6f);
  EXPECT_TRUE(IsNear(leaf->GetLocalPosition(), {0, 1, 0}));
}

// A pace of 0.25 blends the first layer to 0.75 * 4 + 0.25 * 8 = 5. The second layer, at weight
// 0.5, pulls that towards 1 while Flinch plays: 0.5 * 5 + 0.5 * 1 = 3. The transition to Calm has
// no condition, so it waits for the end of the 0.5 s clip; Calm has no clip and leaves the 5 as it
// is.
TEST_F(AnimationTest, BlendsLayersAndExitTimes) {
  LoadObjects(R"({"name": "A", "components": {"Animator": {"stateMachine": {
    "parameters": [{"name": "pace", "value": 0.25}],
    "layers": [
      {"states": [{"name": "Move", "blendParameter": "pace", "blend": [
        {"at": 0, "clip": {"curves": [{"field": "position.x", "curve": 4}]}},
        {"at": 1, "clip": {"curves": [{"field": "position.x", "curve": 8}]}}]}]},
      {"weight": 0.5, "states": [
        {"name": "Flinch", "transitions": [{"to": "Calm"}],
         "clip": {"length": 0.5, "curves": [{"field": "position.x", "curve": 1}]}},
        {"name": "Calm"}]}]}}}})");
  // Still inside Flinch; the 0.2 s after the first check carry the time to 0.6 s, past its end.
  RunSeconds(0.4f);
  EXPECT_TRUE(IsNear(Find("A")->GetTransform()->GetPosition(), {3, 0, 0}));
  RunSeconds(0.2f);
  EXPECT_TRUE(IsNear(Find("A")->GetTransform()->GetPosition(), {5, 0, 0}));
}

TEST_F(AnimationTest, ClipsDriveFieldsAndRaiseEachEventOncePerLoop) {
  LoadObjects(R"({"name": "A", "components": {"AnimatedLamp": {}, "ClipPlayer": {"clip": {
    "loop": true,
    "curves": [{"component": "AnimatedLamp", "field": "tint.g", "curve": [[0, 0], [1, 1]]},
               {"component": "AnimatedLamp", "field": "levels.1", "curve": 7}],
    "events": [{"time": 0, "operation": "Add", "arguments": 1},
               {"time": 1, "operation": "Add", "arguments": 10}]}}}})");
  const auto lamp = Find<AnimatedLamp>("A");
  const auto player = Find<ClipPlayer>("A");
  player->Play();
  RunSeconds(2.5f);
  EXPECT_NEAR(lamp->tint.g, 0.5f, 0.02f);
  EXPECT_EQ(lamp->levels[1], 7.0f);
  // In 2.5 s the event at 0 falls due at 0, 1 and 2 s and the one at 1 at 1 and 2 s: 3 * 1 + 2 *
  // 10 = 23. The end of one loop and the start of the next are the same moment, yet both events
  // count there.
  EXPECT_EQ(lamp->count, 23);

  // Takes away the element that "levels.1" drives while the clip is playing; the next frame has to
  // cope with a path that leads nowhere.
  lamp->levels = std::vector<float>();
  player->clip->SetLooping(false);
  RunFrames();
  // Without looping, 2.5 s lies beyond the 1 s clip, so one frame ends it and leaves the last
  // value of the ramp in tint.g.
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(lamp->tint.g, 1.0f);
}

TEST_F(AnimationTest, AnUnknownFieldIsAnErrorThatNamesTheFile) {
  Content::AddMemoryFile("broken_clip.json", R"({"class": "AnimationClip",
    "curves": [{"component": "AnimatedLamp", "field": "glow", "curve": 1}]})");
  ExpectError("broken_clip");
  // One bad curve fails the whole load instead of giving a clip that lacks it.
  EXPECT_FALSE(Content::Load<AnimationClip>("broken_clip"));
  EXPECT_GT(CountLogged("glow"), 0);
}

TEST_F(AnimationTest, ContentRefusesAnimatorsWhoseParametersLeadNowhere) {
  // Builds a machine with one state from a list of parameters and a list of conditions. Doubled
  // braces are how fmt writes a literal brace.
  const auto machine = [](std::string_view triggers, std::string_view tested) {
    return fmt::format(R"({{"parameters": [{}], "layers": [{{"states": [{{"name": "Rest",
      "transitions": [{{"to": "Rest", "conditions": [{}]}}]}}]}}]}})",
                       triggers, tested);
  };
  const std::string tested =
      machine(R"({"name": "go", "kind": "Trigger"})", R"({"parameter": "go"})");
  // Body has a sound machine in all cases and Hand has none in all cases, so the outcome turns on
  // the door alone.
  const auto rig = [&](std::string_view doorMachine) {
    return fmt::format(R"({{"name": "Rig", "components": {{"AnimatorDriver": {{
      "animator": "Body:Animator", "others": ["Body:Animator", "Door:Animator"], "posed": "Hand:Animator"}}}},
      "children": [{{"name": "Body", "components": {{"Animator": {{"stateMachine": {}}}}}}},
                   {{"name": "Hand", "components": {{"Animator": {{}}}}}},
                   {{"name": "Door", "components": {{"Animator": {}}}}}]}})",
                       tested, doorMachine);
  };
  // A machine for the door, or its absence, and what a check says of it.
  const std::pair<std::string, std::string> kCases[] = {
      {fmt::format(R"({{"stateMachine": {}}})", tested), ""},
      {"{}",
       "driven_1.json: Rig (AnimatorDriver): others[1]: Rig/Door (Animator) has no state machine, "
       "so "
       "nothing that is set on it has any effect"},
      {fmt::format(
           R"({{"stateMachine": {}}})",
           machine(R"({"name": "go", "kind": "Trigger"}, {"name": "open", "kind": "Trigger"})",
                   R"({"parameter": "go"})")),
       R"(the trigger "open" leads nowhere: no transition tests it)"},
  };
  // The index becomes part of the file name, and the second expected message contains
  // "driven_1.json", so the order of the cases matters.
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto& [doorMachine, problem] = kCases[i];
    const std::string path = fmt::format("driven_{}", i);
    Content::AddMemoryFile(path + ".json", rig(doorMachine));
    if (!problem.empty()) ExpectError(problem);
    EXPECT_EQ(static_cast<bool>(Content::Load<AnimatorDriver>(path)), problem.empty()) << problem;
  }
}

TEST_F(AnimationTest, KeysAreSampledWithoutAnAnimatorAndHoldTheirEnds) {
  const Quat turned = Quat::Euler(0, 120, 0);
  const auto clip = Create<AnimationClip>();
  // The second key is the 120 degree turn with all its signs flipped, which is the same rotation.
  // Blending the raw numbers would go the long way round; the short way gives 30 degrees at 0.5 of
  // 2 s.
  clip->AddKeys({"",
                 TransformPart::Rotation,
                 KeyInterpolation::Linear,
                 {0, 2},
                 {{0, 0, 0, 1}, {-turned.x, -turned.y, -turned.z, -turned.w}}});
  // Cubic keys come in threes: incoming slope, value, outgoing slope. Here x goes from 0 to 2 in 2
  // s with slope 1 at both ends, a straight line, so 0.5 s gives 0.5.
  clip->AddKeys({"",
                 TransformPart::Position,
                 KeyInterpolation::Cubic,
                 {0, 2},
                 {{}, {}, {1, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {}}});
  // One time with one value is too few, as a cubic key needs three.
  EXPECT_THROW(clip->AddKeys({"", TransformPart::Scale, KeyInterpolation::Cubic, {0}, {{}}}),
               Error);
  const auto object = SceneObject::Create("A");
  clip->SampleOn(*object, 0.5f);
  EXPECT_TRUE(IsNear(object->GetTransform()->GetRotation(), Quat::Euler(0, 30, 0)));
  EXPECT_TRUE(IsNear(object->GetTransform()->GetPosition(), {0.5f, 0, 0}));
  clip->SampleOn(*object, 9.0f);
  EXPECT_TRUE(IsNear(object->GetTransform()->GetRotation(), turned));
}

TEST_F(AnimationTest, GraphWeightsNeedNotSumToOne) {
  const auto animator = Spawn<Animator>();
  const auto layers = std::make_shared<LayerMixerNode>(2);
  layers->Connect(0, std::make_shared<ClipNode>(HoldingX(4)), 0.5f);
  layers->Connect(1, std::make_shared<ClipNode>(HoldingX(8)), 0.5f);
  const auto mixer = std::make_shared<MixerNode>(4);
  mixer->Connect(0, layers);
  mixer->Connect(1, std::make_shared<ClipNode>(HoldingX(10)));
  // mixer already takes layers as an input, so feeding it back into layers would close a circle.
  EXPECT_THROW(layers->Connect(1, mixer), Error);
  const auto graph = AnimationGraph::Create("Hand");
  graph->SetOutput("Output", animator, mixer);
  graph->Play();
  RunFrames();
  // The layers give 0.5 * 4 + 0.5 * 8 = 6 and the other input 10. Weights that sum to less than 1
  // leave the rest to the resting position 0, so 0.5 gives 3; a larger sum is divided out, so 1
  // and 1 give (6 + 10) / 2 = 8.
  const float cases[][3] = {{1, 0, 6}, {0.5f, 0, 3}, {1, 1, 8}, {0, 0, 0}};
  for (const auto& [first, second, x] : cases) {
    mixer->SetInputWeight(0, first);
    mixer->SetInputWeight(1, second);
    EXPECT_EQ(CountAllocations([&] { animator->Advance(0.1f); }), 0);
    EXPECT_TRUE(IsNear(animator->GetTransform()->GetPosition(), {x, 0, 0}));
  }
}

}  // namespace
}  // namespace vp
