/*
 * Times advancing a hundred animators that share one state machine, and solving a single chain of
 * bones. Both build their limbs with AddLimb, whose object names have to match the paths that
 * MakeWalk gives its keys. Objects are made before the timed loop and destroyed after it.
 */
#include <benchmark/benchmark.h>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/ik/chain_solver.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr int kCharacters = 100;
constexpr int kLimbs = 5;
constexpr int kBonesPerLimb = 6;
constexpr int kKeys = 30;

// Each bone is the child of the one before, and all of them are named after the limb, so the third
// bone of limb 3 is found at "3/3/3".
std::vector<Ref<Transform>> AddLimb(SceneObject& root, int limb) {
  std::vector<Ref<Transform>> bones;
  for (int i = 0; i < kBonesPerLimb; ++i) {
    const auto parent = bones.empty() ? root.GetTransform() : bones.back();
    bones.push_back(SceneObject::Create(std::to_string(limb), parent)->GetTransform());
    bones.back()->SetLocalPosition({0.0f, 0.0f, 0.2f});
  }
  return bones;
}

/// One looping state that moves and turns every bone.
Ref<AnimationStateMachine> MakeWalk() {
  TransformKeys positions{.part = TransformPart::Position};
  TransformKeys rotations{.part = TransformPart::Rotation};
  for (int key = 0; key < kKeys; ++key) {
    const float time = static_cast<float>(key) / kKeys;
    // One full sine wave over the clip: key 5 falls at 5/30, where the sine is 0.866 and the angle
    // about 34.6.
    const Quat turn = Quat::Euler(40.0f * Math::Sin(time * Math::kTwoPi), 0.0f, 0.0f);
    positions.times.push_back(time);
    positions.values.emplace_back(0.0f, 0.1f * time, 0.2f, 0.0f);
    rotations.values.emplace_back(turn.x, turn.y, turn.z, turn.w);
  }
  // Both tracks have one value per key, so they can share the same times.
  rotations.times = positions.times;
  const auto clip = Create<AnimationClip>();
  clip->SetLooping(true);
  for (int limb = 0; limb < kLimbs; ++limb) {
    std::string path = std::to_string(limb);
    for (int i = 0; i < kBonesPerLimb; ++i, path += "/" + std::to_string(limb)) {
      // Every bone gets the same keys; just the path changes, growing by one name per bone.
      positions.path = rotations.path = path;
      clip->AddKeys(positions);
      clip->AddKeys(rotations);
    }
  }
  const auto machine = Create<AnimationStateMachine>();
  machine->layers = {{.states = {{.name = "Walk", .clip = clip}}}};
  machine->WhenLoaded();
  return machine;
}

void AnimateCharacters(benchmark::State& state) {
  const Ref<AnimationStateMachine> walk = MakeWalk();
  const Ref<SceneObject> crowd = SceneObject::Create("Crowd");
  std::vector<Ref<Animator>> animators;
  for (int i = 0; i < kCharacters; ++i) {
    const Ref<SceneObject> character = SceneObject::Create("Character", crowd->GetTransform());
    for (int limb = 0; limb < kLimbs; ++limb) AddLimb(*character, limb);
    animators.push_back(character->AddComponent<Animator>());
    animators.back()->SetStateMachine(walk);
    // Spreads the characters along the clip, so that they are not all at the same key: number 50
    // starts 0.5 in.
    animators.back()->Advance(0.01f * static_cast<float>(i));
  }
  for (auto _ : state) {
    for (const Ref<Animator> animator : animators) animator->Advance(Time::kSimulatedFrame);
  }
  // Inverting the rate gives time per bone. There are 100 * 5 * 6 = 3,000 bones, so a frame of 3
  // ms shows as 1 µs.
  state.counters["per_bone"] = {
      kCharacters * kLimbs * kBonesPerLimb,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert};
  DestroyImmediately(crowd);
}
BENCHMARK(AnimateCharacters)->Unit(benchmark::kMicrosecond);

void SolveChain(benchmark::State& state) {
  const Ref<SceneObject> arm = SceneObject::Create("Arm");
  const Ref<ChainSolver> solver = arm->AddComponent<ChainSolver>();
  solver->bones = AddLimb(*arm, 0);
  solver->goalPosition = {0.4f, 0.3f, 0.5f};
  for (auto _ : state) {
    // Without this each solve would start from the last one's result, with little left to do. Its
    // cost is part of the measured time.
    solver->RestoreDefaultPose();
    solver->Solve();
  }
  DestroyImmediately(arm);
}
BENCHMARK(SolveChain)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vp
