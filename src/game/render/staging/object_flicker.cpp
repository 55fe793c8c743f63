/*
 * Runs each flicker as a routine that toggles the object frame by frame and sets the requested
 * state at the end. FlickerObject picks the routine by `type`: one counts time between switches,
 * the other draws a chance in each frame.
 */
#include "game/render/staging/object_flicker.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/core/math/random_helpers.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(ObjectFlicker, Component) {
  VP_FIELDS(obj, type, time, numFlickers, semiRandomRange, randomBias, keepRepeating);
  // The check comes first because IsObjectOn dereferences `obj`.
  VP_READOUT("objectOn", self.obj && self.IsObjectOn());
  VP_OPERATIONS(FlickerObject);
}

bool ObjectFlicker::IsObjectOn() const { return obj->IsActiveSelf(); }

void ObjectFlicker::FlickerObject(bool on) {
  GlobalCoroutineContainer::AddThread(type == FlickerType::FullyRandom
                                          ? C_FlickerAtRandom(on)
                                          : C_FlickerAtRate(on, type == FlickerType::SemiRandom),
                                      this);
}

Routine ObjectFlicker::C_FlickerAtRate(bool on, bool isSemiRandom) {
  const float period = time / static_cast<float>(numFlickers);
  float sinceSwitch = 0.0f;
  for (float progress = 0.0f; progress <= 1.0f;) {
    progress += Time::Delta() / time;
    sinceSwitch += Time::Delta();
    const float jitter = isSemiRandom ? Random::Range(-semiRandomRange, semiRandomRange) : 0.0f;
    // A `time` of 1 with 5 flickers gives a period of 0.2 s. A range of 0.05 moves the threshold
    // between 0.19 and 0.21, drawn anew in each frame.
    if (sinceSwitch >= period * (1.0f + jitter)) {
      obj->SetActive(!IsObjectOn());
      sinceSwitch = 0.0f;
    }
    co_yield Wait::NextFrame();
  }
  obj->SetActive(on);
}

Routine ObjectFlicker::C_FlickerAtRandom(bool on) {
  for (float progress = 0.0f; progress <= 1.0f;) {
    // With `keepRepeating` the progress stays at 0, so the final state is not set.
    if (!keepRepeating) progress += Time::Delta() / time;
    if (QuarnTools::RandBool(randomBias)) obj->SetActive(!IsObjectOn());
    co_yield Wait::NextFrame();
  }
  obj->SetActive(on);
}

}  // namespace vp
