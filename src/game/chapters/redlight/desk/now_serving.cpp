/*
 * Picks a random starting number and a random looking time, then lowers the number by one when
 * that time is used up. StartCounting launches a per-frame routine, which makes progress only
 * while the counting-area flag is set and the main camera faces the display.
 */
#include "game/chapters/redlight/desk/now_serving.h"

#include <string>

#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/transform_helpers.h"

namespace vp {

VP_DESCRIBE(NowServing, Component) {
  VP_FIELDS(number, waitTimeChangeNumber, servingRange, ding);
  VP_OPERATIONS(StartCounting, NowCountWhenLooking, StopTryingToCountCourutineNow, SetPauseNumber);
  VP_READOUT("servingNumber", self.GetServingNumber());
}

void NowServing::WhenStarted() {
  randWait = Random::Range(waitTimeChangeNumber.x, waitTimeChangeNumber.y);
  // Both ends are cut to whole numbers: a range of 10.9 to 20 gives 10 to 19.
  servingNumber = Random::Range(static_cast<int>(servingRange.x), static_cast<int>(servingRange.y));
  Show();
}

void NowServing::Show() {
  if (number) number->SetText(std::to_string(servingNumber));
}

void NowServing::StartCounting() {
  Log::Info("Can start counting now");
  // Has to be set before the routine starts, or its loop would end at once.
  canCheckIfLooking = true;
  countRoutine = GlobalCoroutineContainer::AddThread(C_Count(), this);
}

void NowServing::StopTryingToCountCourutineNow() {
  if (ZoExtensions::IsNonNullAndRunningOrPaused(countRoutine)) countRoutine.Stop();
}

Routine NowServing::C_Count() {
  while (canCheckIfLooking) {
    const Ref<Camera> camera = Camera::GetMain();
    if (camera && canCountNow &&
        QuarnTools::IsLookingAt(*camera->GetTransform(), GetTransform()->GetPosition(),
                                kLookThreshold)) {
      // Looking time adds up across glances: with 3 seconds to wait, 2 now and a little over 1
      // later are enough.
      randWait -= Time::Delta();
      if (randWait < 0.0f) {
        if (ding) ding->PlayOnSelf();
        --servingNumber;
        Show();
        canCheckIfLooking = false;
      }
    }
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
