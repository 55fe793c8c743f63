/*
 * Shows one randomly picked body on waking, then swaps animations whenever a random countdown runs
 * out. Clip names are hashed once at the start, and the current state decides which list of hashes
 * is drawn from; a change of state draws at once and restarts the countdown.
 */
#include "game/enemies/larvae/arena/props/larvae_arena_crowd_member.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

std::vector<int> HashNames(const std::vector<Ref<AnimationClip>>& clips) {
  std::vector<int> hashes;
  for (const Ref<AnimationClip>& clip : clips) {
    if (clip) hashes.push_back(Animator::Hash(clip->GetName()));
  }
  return hashes;
}

}  // namespace

VP_DESCRIBE(LarvaeArenaCrowdMember, Component) {
  VP_FIELDS(bodyVariants, animator, idleAnimations, rowdyAnimations, animChangeInterval);
  VP_OPERATIONS(SetState, ChooseNewAnimation);
  VP_READOUT("state", self.state);
}

void LarvaeArenaCrowdMember::WhenWoken() {
  if (!bodyVariants.empty()) {
    const size_t shown = Random::Index(bodyVariants.size());
    for (size_t i = 0; i < bodyVariants.size(); ++i) {
      if (bodyVariants[i]) bodyVariants[i]->SetActive(i == shown);
    }
  }
  idleHashes = HashNames(idleAnimations);
  rowdyHashes = HashNames(rowdyAnimations);
  // Has to follow the hashing, or the first choice would find empty lists and play nothing until
  // the countdown ended.
  ChooseNewAnimation();
}

void LarvaeArenaCrowdMember::ChooseNewAnimation() {
  const std::vector<int>& hashes = state == State::Rowdy ? rowdyHashes : idleHashes;
  if (!hashes.empty()) {
    animator->Play(NameHash{hashes[Random::Index(hashes.size())]}, 0, 0.0f);
  }
  // Renewed even when the state has no clips, so that EveryFrame does not try again on each frame.
  changeAnimCountdown = animChangeInterval.RandomInRange();
}

void LarvaeArenaCrowdMember::EveryFrame() {
  changeAnimCountdown -= Time::Delta();
  if (changeAnimCountdown <= 0.0f) ChooseNewAnimation();
}

void LarvaeArenaCrowdMember::SetState(State newState) {
  state = newState;
  ChooseNewAnimation();
}

}  // namespace vp
