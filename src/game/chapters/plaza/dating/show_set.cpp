/*
 * Holds the moving parts of the show's set: the turning seat, the bar's table animations, the
 * chase of intro lights, and the food and drink the player can handle. The turn and the light
 * chase run as coroutines in the global container and spread their work over frames. Food and
 * drink listen to their own grab events and collisions and pass them to the dating sequence, which
 * decides whether the current date reacts.
 */
#include "game/chapters/plaza/dating/show_set.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/collision.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/chapters/plaza/dating/vude_sequence.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/materials/vp_material_manager_extensions.h"

namespace vp {

namespace {

const PropertyId kEmissive("_Emissive");
const NameHash kOpen("Open");
const NameHash kClose("Close");
constexpr float kLightMinSeconds = 0.25f;
constexpr float kLightMaxSeconds = 0.75f;

}  // namespace

// --- The table ---

VP_DESCRIBE(GameShowTable, Component) { VP_FIELDS(rotationCurve); }

RoutineHandle GameShowTable::RotateTable(float time) {
  return GlobalCoroutineContainer::AddThread(C_Rotate(time), this);
}

Routine GameShowTable::C_Rotate(float time) {
  co_yield GlobalCoroutineContainer::AddThread(TurnASeat(GetTransform(), rotationCurve, time),
                                               this);
}

// Static-style helper that turns any root, used by the table itself and by the show's set. The
// curve is taken by value, so the coroutine keeps its own copy and later edits do not bend a turn
// in progress.
Routine GameShowTable::TurnASeat(Ref<Transform> root, Curve curve, float time) {
  if (!root) co_return;
  const Vec3 euler = root->GetLocalRotation().ToEuler();
  const float start = euler.y;
  const float end = start + kTurnDegrees;
  float t = 0.0f;
  while (root) {
    // A time of zero or less counts as a finished turn instead of dividing by it.
    t += time > 0.0f ? Time::Delta() / time : 1.0f;
    const float share = std::clamp(curve.Evaluate(t), 0.0f, 1.0f);
    // Each frame is worked out from the starting angle, not from the last frame, so errors do not
    // add up, and x and z keep their first values. The clamp keeps a curve that overshoots from
    // turning the root past the end.
    root->SetLocalEuler(Vec3(euler.x, start + (end - start) * share, euler.z));
    // The angle is set before this test, so the last step is shown too. With a time of 1 second
    // and frames of 0.25, t runs 0.25, 0.5, 0.75, 1.0 and 1.25, and the fifth step ends the turn.
    if (t > 1.0f) co_return;
    co_yield Wait::NextFrame();
  }
}

// --- The bar's tables ---

VP_DESCRIBE(TinasBarManger, Component) {
  VP_FIELDS(tableAnimators);
  VP_OPERATIONS(TableAnimations);
}

void TinasBarManger::TableAnimations(bool shouldOpen) {
  for (const Ref<Animator>& animator : tableAnimators) {
    if (animator) animator->SetTrigger(shouldOpen ? kOpen : kClose);
  }
}

// --- The intro's lights ---

VP_DESCRIBE(GameshowIntroVisuals, Component) {
  VP_FIELDS(fakeLights);
  VP_OPERATIONS(PlayVisuals);
}

RoutineHandle GameshowIntroVisuals::PlayVisuals() {
  if (fakeLights.empty()) return {};
  return GlobalCoroutineContainer::AddThread(C_Chase(), this);
}

Routine GameshowIntroVisuals::C_Chase() {
  Color saved = Color::Gray();
  // Runs one pass more than there are lights, because each pass first restores the light before
  // it. With three lights, the fourth pass restores the third and ends.
  for (size_t i = 0; i <= fakeLights.size(); ++i) {
    if (i > 0 && fakeLights[i - 1]) {
      if (const Ref<Material> material =
              VPMaterialManagerExtensions::AssignMaterialInstance(fakeLights[i - 1])) {
        // Must come before the next light is read, since saved holds just one colour at a time.
        VPMaterialManagerExtensions::SetSharedColor(material, kEmissive, saved);
      }
    }
    if (i == fakeLights.size()) co_return;
    if (fakeLights[i]) {
      if (const Ref<Material> material =
              VPMaterialManagerExtensions::AssignMaterialInstance(fakeLights[i])) {
        saved = material->GetColor(kEmissive);
        VPMaterialManagerExtensions::SetSharedColor(material, kEmissive, Color::Red());
      }
    }
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(
        Random::Range(kLightMinSeconds, kLightMaxSeconds), this);
  }
}

// --- Food and drink ---

VP_DESCRIBE(VPVudeFoodObject, VPObject) {
  VP_FIELDS(datingSequence);
  VP_OPERATIONS(OnGrabbed, SetDroppedRecently);
  VP_READOUT("droppedByPlayer", self.droppedByPlayer);
}

void VPVudeFoodObject::WhenEnabled() {
  VPObject::WhenEnabled();
  onBecomeGrabbed.Add(*this, &VPVudeFoodObject::OnGrabbed);
  onDropped.Add(*this, &VPVudeFoodObject::SetDroppedRecently);
}

void VPVudeFoodObject::WhenDisabled() {
  // Undoes what WhenEnabled added, so an object switched off and on again does not report each
  // grab twice.
  onBecomeGrabbed.Remove(*this, &VPVudeFoodObject::OnGrabbed);
  onDropped.Remove(*this, &VPVudeFoodObject::SetDroppedRecently);
  VPObject::WhenDisabled();
}

void VPVudeFoodObject::OnGrabbed() {
  if (datingSequence) datingSequence->ForwardGrabFoodInterrupt();
}

void VPVudeFoodObject::WhenCollisionEntered(const Collision& collision) {
  VPObject::WhenCollisionEntered(collision);
  // Only an impact faster than smashVelocityMin after a drop by the player counts as a throw.
  if (collision.relativeVelocity.Length() > smashVelocityMin && droppedByPlayer && datingSequence) {
    datingSequence->ForwardThrowFoodInterrupt();
  }
  // Any collision uses up the drop, even a soft one, so one throw is reported at most once and
  // later bounces stay quiet.
  droppedByPlayer = false;
}

VP_DESCRIBE(VPVudeDrinkObject, VPObject) {
  VP_FIELDS(datingSequence);
  VP_OPERATIONS(ForwardGrabDrink, SetDroppedRecently);
  VP_READOUT("droppedByPlayer", self.droppedByPlayer);
}

void VPVudeDrinkObject::WhenEnabled() {
  VPObject::WhenEnabled();
  onBecomeGrabbed.Add(*this, &VPVudeDrinkObject::ForwardGrabDrink);
}

void VPVudeDrinkObject::WhenDisabled() {
  onBecomeGrabbed.Remove(*this, &VPVudeDrinkObject::ForwardGrabDrink);
  VPObject::WhenDisabled();
}

void VPVudeDrinkObject::ForwardGrabDrink() {
  if (datingSequence) datingSequence->ForwardGrabDrinkInterrupt();
}

void VPVudeDrinkObject::WhenCollisionEntered(const Collision& collision) {
  VPObject::WhenCollisionEntered(collision);
  if (collision.relativeVelocity.Length() > smashVelocityMin && droppedByPlayer && datingSequence) {
    // A smashed drink goes through the same call as thrown food, so the date reacts to both alike.
    datingSequence->ForwardThrowFoodInterrupt();
  }
  droppedByPlayer = false;
}

}  // namespace vp
