/*
 * Switches the emotes of a robot's bubble and runs its pop-up animation by scaling their shared
 * parent. Show has to come before C_BounceEmoteBubble, which activates no emote itself and only
 * hides them at the end.
 */
#include "game/enemies/robots/emote_bubble.h"

#include "engine/scene/prelude.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

void EmoteBubble::Show(VPEnemy::Emotes emote) const {
  anger->SetActive(emote == VPEnemy::Emotes::Anger);
  surprise->SetActive(emote == VPEnemy::Emotes::Surprise);
  electric->SetActive(emote == VPEnemy::Emotes::Electric);
}

// The bubble is taken by value, so the routine keeps its own references after the caller has
// returned.
Routine C_BounceEmoteBubble(EmoteBubble bubble, Ref<Component> owner, Ref<Transform> hop,
                            Vec3 hopFrom, float hopHeight) {
  const Ref<Transform> root = bubble.anger->GetTransform()->GetParent();
  float t = 0.0f;
  while (t < 1.0f) {
    t = Math::Clamp01(t + Time::Delta() / EmoteBubble::kGrowSeconds);
    if (hop) {
      // Doubling t ends the hop at half the growth, 0.3 s of 0.6: at t 0.25 the easing gets 0.5.
      hop->SetLocalPosition(
          hopFrom + Vec3(0.0f,
                         hopHeight * Easing::easeUpDownSine(0.0f, 1.0f, Math::Clamp01(2.0f * t)),
                         0.0f));
    }
    root->SetLocalScale(Vec3::Splat(Easing::easeOutElastic(0.0f, 1.0f, t)));
    co_yield Wait::NextFrame();
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(EmoteBubble::kHoldSeconds, owner);
  while (t > 0.0f) {
    t = Math::Clamp01(t - Time::Delta() / EmoteBubble::kShrinkSeconds);
    root->SetLocalScale(Vec3::Splat(Easing::easeInOutQuad(0.0f, 1.0f, t)));
    co_yield Wait::NextFrame();
  }
  bubble.HideAll();
}

}  // namespace vp
