/*
 * Gives the smashable trap its own shatter and return on top of the shared hit receiver.
 * BoardMechMalletTrap supplies the two routines that the base class runs, and passes the visible
 * part to MalletTrapVisuals, which fades the cubes through a material property and grows them back
 * by scale. The visuals also switch the cubes between a debris layer and a solid layer, so a
 * shattered trap stops counting as solid scenery until it grows again. TryInitialize must run
 * before the trap can fade or report a nearby player.
 */
#include "game/enemies/bosses/boardmech/parts/board_mech_mallet_trap.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/render/materials/material_group.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/pulses/pulse_fx_manager.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/globals/vp_global_constants.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

namespace {

constexpr int kDebrisLayer = 9;
// The laser's ray mask, 1024, is bit 10, so the beam lands on cubes in this layer and passes
// through those in the debris layer.
constexpr int kSolidLayer = 10;
constexpr float kEmergenceSeconds = 6.0f;
/// Where the tree starts to grow from nothing.
constexpr float kFirstGrowth = 0.00001f;

}  // namespace

VP_DESCRIBE(MalletTrapVisuals, Component) {
  VP_FIELDS(cubeFabs, numRoots, treeDepth, initialRadius, scaleRange, tiltPerDepth, scaleOverDepth,
            animateInDuration, animateInExponent, animateOutDuration, generatedHierarchy);
}

VP_DESCRIBE(BoardMechMalletTrap, IBoardMechHitReceiver) {
  VP_FIELDS(pulseOrigin, visuals, emergenceSystems, sfx_shatter, playerDetectorCenter,
            playerProximityRadius);
  VP_OPERATIONS(TweenInDebug, DebugShatter);
}

// Visuals

void MalletTrapVisuals::Initialize() {
  matGroup = VPMaterialManager::GetNewMaterialGroup(*this, true);
  matGroup->SetShaderFeatures(VPShaderFeatures::Reset, true);
  for (const Ref<Renderer>& renderer : FindAllInChildren<Renderer>(Search::IncludeInactive)) {
    matGroup->AddRenderer(renderer);
  }
}

RoutineHandle MalletTrapVisuals::AnimateIn() {
  return GlobalCoroutineContainer::AddThread(C_AnimateIn(), this);
}

RoutineHandle MalletTrapVisuals::AnimateOut() {
  return GlobalCoroutineContainer::AddThread(C_AnimateOut(), this);
}

Routine MalletTrapVisuals::C_AnimateOut() {
  // The layer changes before the fade, so the cubes give up their solid layer as soon as the trap
  // shatters.
  ZoExtensions::SetLayerRecursively(GetSceneObject(), kDebrisLayer);
  co_yield ZoExtensions::zoTween(
      this,
      [this](float t) {
        if (matGroup) matGroup->SetFloat(VPGlobalConstants::localResetAmtPropId, t);
      },
      animateOutDuration);
}

Routine MalletTrapVisuals::C_AnimateIn() {
  ZoExtensions::SetLayerRecursively(GetSceneObject(), kSolidLayer);
  // Undoes the reset amount that AnimateOut left on the materials; without this the cubes would
  // grow back still faded.
  if (matGroup) matGroup->SetFloat(VPGlobalConstants::localResetAmtPropId, 0.0f);
  float s = kFirstGrowth;
  for (;;) {
    s = animateInDuration > 0.0f ? Math::Clamp01(s + Time::Delta() / animateInDuration) : 1.0f;
    // The curve overshoots full size a little before it settles at 1, so the cubes swell and then
    // draw back.
    const float grown = Easing::easeOutBack(0.0f, 1.0f, std::pow(s, animateInExponent));
    for (const Ref<SceneObject>& cube : generatedHierarchy) {
      const Ref<Transform> parent = cube->GetTransform()->GetParent();
      const float parentScale = parent ? parent->GetLocalScale().x : 1.0f;
      // Cubes under small parents end up smaller: a parent scale of 0.7 gives half size, 1.0 gives
      // full size and 0.4 gives nothing.
      const float w = Math::InverseLerp(0.4f, 1.0f, parentScale);
      cube->GetTransform()->SetLocalScale(Vec3::One() * (w * grown));
    }
    // Completion is noted before the yield, so the routine ends one frame after the final scale
    // was set.
    const bool done = s >= 1.0f;
    co_yield Wait::NextFrame();
    if (done) break;
  }
}

void MalletTrapVisuals::WhenDestroyed() {
  // The group was taken from the material manager and goes back to its pool; clearing the pointer
  // keeps the null checks above valid.
  if (matGroup) matGroup->ReturnToPool();
  matGroup = nullptr;
}

// Trap

bool BoardMechMalletTrap::TryInitialize() {
  // The base returns true just once, so the trap enters allTraps a single time and its visuals
  // take one material group.
  if (!IBoardMechHitReceiver::TryInitialize()) return false;
  visuals->Initialize();
  allTraps.push_back(this);
  return true;
}

Routine BoardMechMalletTrap::C_ExecuteShatter() {
  if (sfx_shatter) sfx_shatter->PlayEvent(GetTransform());
  if (PulseFXManager::instance && pulseOrigin) {
    PulseFXManager::instance->BeginPulse(pulseOrigin->GetPosition(), Vec3::Up(), true, 1.0f,
                                         VPSpaces::World);
  }
  // The base class deactivates the object when this routine ends, so it must wait for the fade or
  // the cubes would vanish at once.
  co_yield visuals->AnimateOut();
}

// The particles run alone for six seconds and go on while the cubes grow. Until AnimateIn starts,
// the cubes keep the layer and the fade that the shatter gave them.
Routine BoardMechMalletTrap::RespawnTweenIn() {
  for (const Ref<ParticleSystem>& system : emergenceSystems) system->Play();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kEmergenceSeconds, this);
  co_yield visuals->AnimateIn();
  for (const Ref<ParticleSystem>& system : emergenceSystems) system->Stop();
}

void BoardMechMalletTrap::TweenInDebug() {
  GlobalCoroutineContainer::AddThread(RespawnTweenIn(), this);
}

bool BoardMechMalletTrap::IsPlayerNearby() const {
  // A trap that is shattered or not yet initialized never counts as near, whatever the distance.
  if (IsShattered() || !isInitialized) return false;
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech || !mech->eyeHitDetector) return false;
  const Vec3 offset =
      mech->eyeHitDetector->GetTransform()->GetPosition() - playerDetectorCenter->GetPosition();
  return offset.LengthSquared() < playerProximityRadius * playerProximityRadius;
}

void BoardMechMalletTrap::WhenDestroyed() {
  // Leaves the list before the base class stops the routines and removes the colliders from the
  // lookup; an override that skipped the base call would leave both behind.
  std::erase(allTraps, Ref<BoardMechMalletTrap>(this));
  IBoardMechHitReceiver::WhenDestroyed();
}

}  // namespace vp
