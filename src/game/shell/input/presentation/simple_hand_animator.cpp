/*
 * Builds a small animation graph on waking and re-weights it every frame from the trigger and the
 * hand's roll. The two idle clips feed idleMixer, which is input 0 of grabMixer; the grab clip is
 * input 1. AfterFrame sets both pairs of weights before it evaluates the graph, so the pose
 * follows that frame's input.
 */
#include "game/shell/input/presentation/simple_hand_animator.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_graph.h"
#include "engine/animation/animator.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr float kOffsetCyclesPerSecond = 0.8f;

// The two weights add up to 1: a secondWeight of 0.25 gives 0.75 and 0.25.
void Crossfade(MixerNode& mixer, float secondWeight) {
  mixer.SetInputWeight(0, 1.0f - secondWeight);
  mixer.SetInputWeight(1, secondWeight);
}

}  // namespace

VP_DESCRIBE(SimpleHandAnimator, Component) {
  VP_FIELDS(upIdleClip, downIdleClip, grabClip, grabAnimationSpeed, meshRoot, animator, renderer,
            handSide);
  VP_MARK(animator, PosedByGraph{});
}

void SimpleHandAnimator::WhenWoken() {
  idleMixer = std::make_shared<LayerMixerNode>(2);
  idleMixer->Connect(0, std::make_shared<ClipNode>(upIdleClip));
  idleMixer->Connect(1, std::make_shared<ClipNode>(downIdleClip));
  grabMixer = std::make_shared<MixerNode>(2);
  grabMixer->Connect(0, idleMixer);
  grabMixer->Connect(1, std::make_shared<ClipNode>(grabClip));

  graph = AnimationGraph::Create(fmt::format("{} Hand Animator", handSide));
  graph->SetOutput(fmt::format("{} Hand Anim Output", handSide), animator, grabMixer);
  startMeshRootLocalPos = meshRoot->GetLocalPosition();
  startScale = meshRoot->GetLocalScale();
}

void SimpleHandAnimator::AfterFrame() {
  animOffset = Math::Repeat(animOffset + kOffsetCyclesPerSecond * Time::Delta(), 1.0f);
  Crossfade(*grabMixer, VPInput::GetTrigger(handSide));
  Crossfade(*idleMixer, GetHandRollFactor());
  graph->Evaluate(Time::Delta());
}

float SimpleHandAnimator::GetHandRollFactor() const {
  // The offsets mirror the hands. At z = 270 a right hand gets 360, which wraps to 0 and yields 0;
  // a left hand gets 180 and yields 1.
  float roll = GetTransform()->GetEuler().z + (handSide == VPInput::Hand::right ? 90.0f : -90.0f);
  if (roll > 180.0f) roll -= 360.0f;
  return Math::Clamp01(Math::Abs(roll) / 180.0f);
}

}  // namespace vp
