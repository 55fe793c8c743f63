/*
 * Plays a flash as a routine: it shows the card, aims card and particles, starts the burst, then
 * scales the card up and down and hides it again.
 */
#include "game/render/staging/flash_fx.h"

#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {
namespace {

constexpr float kHalfFlashSeconds = 0.1f;

}  // namespace

VP_DESCRIBE(FlashFx, Component) {
  VP_FIELDS(glowCard, flashParticles);
  VP_OPERATIONS(StartFlash);
}

// The card stays hidden until C_Flash shows it.
void FlashFx::WhenStarted() { glowCard->GetSceneObject()->SetActive(false); }

void FlashFx::StartFlash() { flashRoutine = GlobalCoroutineContainer::AddThread(C_Flash(), this); }

Routine FlashFx::C_Flash() {
  ZoExtensions::SetActiveGentle(*glowCard->GetSceneObject(), true);
  // The direction is read once, so a flash under way does not follow later turns of the mech.
  const Vec3 forward = VPPlayerGlobals::Mech->eyeCenter->GetForward();
  flashParticles->GetTransform()->SetForward(forward);
  glowCard->SetForward(forward);
  flashParticles->Play();
  co_yield ZoExtensions::zoTween(
      this, [this](float t) { glowCard->SetLocalScale(Vec3::Splat(t)); }, kHalfFlashSeconds);
  // The second half mirrors the first: at t = 0.25 the scale is 0.75 here and 0.25 there.
  co_yield ZoExtensions::zoTween(
      this, [this](float t) { glowCard->SetLocalScale(Vec3::Splat(1.0f - t)); }, kHalfFlashSeconds);
  glowCard->GetSceneObject()->SetActive(false);
}

}  // namespace vp
