/*
 * Shows the set of pictures that matches the current controller type and feeds the same set to an
 * optional animation. The standalone set is shown on waking, the type is first read at the start,
 * and after that it is compared each frame so that a change of controller swaps the pictures.
 */
#include "game/shell/input/presentation/platform_image_swap.h"

#include "engine/scene/prelude.h"
#include "game/core/components/visuals/frame_by_frame_animation.h"
#include "game/shell/input/drivers/headset_controller_type.h"

namespace vp {
namespace {

// Seconds that each picture is shown.
constexpr float kHoldOfMany = 0.25f;
// Used for two pictures or fewer; three or more take the shorter hold.
constexpr float kHoldOfTwo = 0.5f;

void SetAllActive(const std::vector<Ref<SceneObject>>& pictures, bool active) {
  for (Ref<SceneObject> picture : pictures) {
    if (picture && picture->IsActiveSelf() != active) picture->SetActive(active);
  }
}

}  // namespace

VP_DESCRIBE(PlatformImageSwap, Component) {
  VP_FIELDS(StandaloneUI, FingerTrackingUI, WandUI, anim);
}

void PlatformImageSwap::WhenWoken() { ShowOnly(StandaloneUI); }

void PlatformImageSwap::WhenStarted() { ShowCurrentFamily(); }

void PlatformImageSwap::EveryFrame() {
  if (HeadsetControllerType::controllerType != currControllerType) ShowCurrentFamily();
}

void PlatformImageSwap::ShowCurrentFamily() {
  // Recorded first, so that `EveryFrame` stays idle until the type changes again.
  currControllerType = HeadsetControllerType::controllerType;
  const bool isWand = currControllerType == HeadsetControllerType::kWand;
  const bool isFingerTracking = currControllerType == HeadsetControllerType::kFingerTracking;
  const Pictures& chosen = isWand ? WandUI : isFingerTracking ? FingerTrackingUI : StandaloneUI;
  ShowOnly(chosen);
  currFrames = chosen;

  if (!anim) return;
  anim->UpdateFrames(currFrames);
  anim->UpdateHoldTime(currFrames.size() > 2 ? kHoldOfMany : kHoldOfTwo);
}

void PlatformImageSwap::ShowOnly(const Pictures& chosen) const {
  for (const Pictures* family : {&WandUI, &FingerTrackingUI, &StandaloneUI}) {
    // Compares addresses, so `chosen` must be one of the three members and not a copy. The others
    // go off before the chosen set goes on, which leaves a picture that two sets share visible.
    if (family != &chosen) SetAllActive(*family, false);
  }
  SetAllActive(chosen, true);
}

}  // namespace vp
