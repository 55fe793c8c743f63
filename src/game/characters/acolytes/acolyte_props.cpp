/*
 * Runs two small set pieces: a pulsing soul that switches its object off after a set time, and a
 * pair of acolytes sent to block a passage. For the pair, GoBlockPath starts both walks at once,
 * and the end of acolyteB's walk alone leads to MadeIt, which idles both and brings up the wall.
 */
#include "game/characters/acolytes/acolyte_props.h"

#include "engine/scene/prelude.h"
#include "game/characters/acolytes/acolyte_controller.h"
#include "game/characters/acolytes/acolyte_npc.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

void LookAtThePlayer(AcolyteController& acolyte) {
  if (const Ref<VPMech> mech = VPPlayerGlobals::Mech) acolyte.TurningToLookAt(mech->eyeCenter, 100);
}

}  // namespace

VP_DESCRIBE(AcolyteSoul, Component) {
  VP_FIELDS(timeToElevate, scaleSpeed, startScale, endScale, startElevating);
}

void AcolyteSoul::EveryFrame() {
  if (!startElevating) return;
  if (timer >= timeToElevate) {
    GetSceneObject()->SetActive(false);
    return;
  }
  timer += Time::Delta();
  // PingPong runs from 0 to 1 and back. At a scaleSpeed of 1, a timer of 1.5 gives 0.5, and the
  // default 3 seconds end near endScale.
  GetTransform()->SetLocalScale(Lerp(startScale, endScale, Math::PingPong(timer * scaleSpeed, 1)));
}

VP_DESCRIBE(AcolyteBlockPath, Component) {
  VP_FIELDS(acolyteA, acolyteB, acolytePosA, acolytePosB, gOWall);
  VP_OPERATIONS(GoBlockPath);
}

void AcolyteBlockPath::GoBlockPath() {
  acolyteA->SetAnimation(AcolyteController::AcolyteState::Walking);
  acolyteB->SetAnimation(AcolyteController::AcolyteState::Walking);
  const Ref<AcolyteController> a = acolyteA;
  // This callback only turns acolyteA to the player; its idle state waits for MadeIt.
  acolyteA->GetNpc()->locomotion->AssignMovementTask(acolytePosA, false,
                                                     [a](bool) { LookAtThePlayer(*a); });
  const Ref<AcolyteBlockPath> self = this;
  acolyteB->GetNpc()->locomotion->AssignMovementTask(
      acolytePosB, false, [self](bool wasSuccess) { self->MadeIt(wasSuccess); });
}

void AcolyteBlockPath::MadeIt(bool /*wasSuccess*/) {
  LookAtThePlayer(*acolyteB);
  acolyteA->SetAnimation(AcolyteController::AcolyteState::Idle);
  acolyteB->SetAnimation(AcolyteController::AcolyteState::Idle);
  gOWall->GetSceneObject()->SetActive(true);
}

VP_DESCRIBE(AcolyteHuddle, Component) {}

}  // namespace vp
