/*
 * Turns a citizen's state into an animator trigger and remembers it; the previous state is not
 * compared, so asking twice for one state sets its trigger twice.
 */
#include "game/characters/district/rld_animation_controller_npc.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr NameHash kIdle = "Idle";
constexpr NameHash kStartle = "Startle";
constexpr NameHash kWalk = "Move";
constexpr NameHash kRun = "Run";

}  // namespace

VP_DESCRIBE(RLDAnimationControllerNPC, Component) {
  VP_FIELDS(animator);
  VP_OPERATIONS(StartleNow);
}

void RLDAnimationControllerNPC::SetAnimation(NpcState state) {
  if (!animator) return;
  switch (state) {
    case NpcState::Idle:
      animator->SetTrigger(kIdle);
      break;
    case NpcState::Startle:
      animator->SetTrigger(kStartle);
      break;
    case NpcState::Walk:
      animator->SetTrigger(kWalk);
      break;
    case NpcState::Run:
      animator->SetTrigger(kRun);
      break;
    default:
      // Leaving here skips the assignment below, so the remembered state remains that of the last
      // trigger set.
      return;
  }
  animationState = state;
}

}  // namespace vp
