/*
 * Shows two strings as a pair of eyes and makes them blink at random intervals. SetEyes only
 * stores the strings; UpdateEyes puts them on the text renderers, and each blink ends with a call
 * to it. EveryFrame starts a new blink routine whenever the last one has finished, so each round
 * draws fresh times.
 */
#include "game/mech/eyes/mech_eyes.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(MechEyes, Component) {
  VP_FIELDS(rendererLeft, rendererRight, blinkHoldMax, blinkHoldMin, blinkTriggerTimeMin,
            blinkTriggerTimeMax);
  VP_OPERATIONS(SetMechEyeState, SetEyes, UpdateEyes, SetEyesResting, SetEyesMoney,
                SetEyesProcessing, SetEyesHappy, SetEyesMischievious, SetEyesTrademark,
                SetEyesConfused, SetEyesExcited, SetEyesWide, SetEyesNarrow, SetEyesWink,
                SetEyesRelaxed, SetEyesLookLeft, SetEyesLookRight, SetEyesLookDown, SetEyesLookUp,
                SetEyesFlat);
}

void MechEyes::SetEyes(std::string left, std::string right) {
  // The right eye is set first, since it may copy left, which the next line moves from.
  currentEyeStringR = right.empty() ? left : std::move(right);
  currentEyeStringL = std::move(left);
}

void MechEyes::UpdateEyes() {
  rendererLeft->SetText(currentEyeStringL);
  rendererRight->SetText(currentEyeStringR);
}

void MechEyes::EveryFrame() {
  if (!blinkRoutine.IsActive()) blinkRoutine = GlobalCoroutineContainer::AddThread(C_Blink(), this);
}

Routine MechEyes::C_Blink() {
  const float open = Random::Range(blinkTriggerTimeMin, blinkTriggerTimeMax);
  const float shut = Random::Range(blinkHoldMin, blinkHoldMax);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(open, this);
  rendererLeft->SetText("_");
  rendererRight->SetText("_");
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(shut, this);
  // Reads the strings anew, so an expression set during the wait or the blink appears now.
  UpdateEyes();
}

}  // namespace vp
