/*
 * Switches laser beams and gives them their trigger boxes. The array's set-up gathers the emitters
 * below it and has each one build a box along its line, with the triggers that act on the headset.
 * At run time the array lights its emitters one after another through a routine, and turns them
 * off in a single pass. Each emitter switches its line and its box together, so a beam that is not
 * drawn has no active box.
 */
#include "game/vehicles/headset/hazards/laser_array.h"

#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/game_layers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/vehicles/headset/hazards/headset_checkpoint.h"
#include "game/vehicles/headset/hazards/headset_collision_trigger.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {

namespace {

constexpr float kBeamWidth = 1.2f;
constexpr float kBeamHeight = 0.3f;
constexpr float kBoxOffsetForward = 0.15f;  // along the emitter object's forward

}  // namespace

VP_DESCRIBE(LaserBeamEmitter, Component) {
  VP_FIELDS(emitter, lineRenderer, distance, colTrigger);
  VP_OPERATIONS(EnableLaser, DisableLaser, EditorSetUp, ResetHeadset);
}

// The line itself is the source of the length, so this replaces whatever value was stored for the
// field.
void LaserBeamEmitter::WhenWoken() { distance = lineRenderer->GetPosition(1).z; }

void LaserBeamEmitter::EnableLaser() { SetLaser(true); }

void LaserBeamEmitter::DisableLaser() { SetLaser(false); }

void LaserBeamEmitter::SetLaser(bool enable) {
  isEnabled = enable;
  lineRenderer->SetEnabled(enable);
  // The box exists once the set-up has run; a line without one is still shown and hidden.
  if (const Ref<BoxCollider> box = lineRenderer->FindComponent<BoxCollider>()) {
    box->SetEnabled(enable);
  }
}

void LaserBeamEmitter::ResetHeadset() { PilotableHeadsetManager::ResetHeadset(); }

void LaserBeamEmitter::EditorSetUp() {
  distance = lineRenderer->GetPosition(1).z;
  const Ref<SceneObject> line = lineRenderer->GetSceneObject();
  Ref<BoxCollider> box = line->FindComponent<BoxCollider>();
  if (!box) box = line->AddComponent<BoxCollider>();
  const Ref<Transform> lineT = line->GetTransform();
  // The box's middle in world space: half the beam's length from the emitter, then a small shift
  // along this object's own forward. With a distance of 10 that is 5 along the line plus 0.15.
  const Vec3 centre = emitter->GetPosition() + lineT->GetForward() * distance * 0.5f +
                      GetTransform()->GetForward() * kBoxOffsetForward;
  // A collider's centre is given in its own object's space, so the world point is converted first.
  box->SetCenter(lineT->InverseTransformPoint(centre));
  box->SetSize({kBeamWidth, kBeamHeight, distance});
  box->SetTrigger(true);
  line->SetLayer(GameLayers::kMechWalkable);
  // Each component is looked up before it is added, so running the set-up again reuses the box and
  // triggers instead of stacking duplicates.
  colTrigger = line->FindComponent<HeadsetCollisionTrigger>();
  if (!colTrigger) colTrigger = line->AddComponent<HeadsetCollisionTrigger>();
  if (!line->FindComponent<HeadsetDeathTrigger>()) line->AddComponent<HeadsetDeathTrigger>();
  DisableLaser();
}

VP_DESCRIBE(LaserArray, Component) {
  VP_FIELDS(emitters, enableSFX, loopSFX);
  VP_OPERATIONS(EnableArray, DisableArray, EditorSetup);
}

void LaserArray::EnableArray() {
  GlobalCoroutineContainer::AddThread(C_Enable(), this);
  if (enableSFX) enableSFX->PlayOnSelf();
  for (const Ref<VPAudioEvent>& loop : loopSFX) loop->PlayOnSelf();
}

// Walks the list backwards with a pause after each beam. With ten emitters, the tenth lights at
// once and the first follows after nine pauses, about 0.225 seconds later.
Routine LaserArray::C_Enable() {
  for (auto emitter = emitters.rbegin(); emitter != emitters.rend(); ++emitter) {
    (*emitter)->EnableLaser();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSecondsBetweenBeams, this);
  }
}

void LaserArray::DisableArray() {
  for (const Ref<LaserBeamEmitter>& emitter : emitters) emitter->DisableLaser();
  for (const Ref<VPAudioEvent>& loop : loopSFX) loop->Stop();
}

void LaserArray::EditorSetup() {
  // The list is replaced, not extended, and inactive emitters count too. Its order decides the
  // order in which the beams light.
  emitters = FindAllInChildren<LaserBeamEmitter>(Search::IncludeInactive);
  for (const Ref<LaserBeamEmitter>& emitter : emitters) emitter->EditorSetUp();
}

}  // namespace vp
