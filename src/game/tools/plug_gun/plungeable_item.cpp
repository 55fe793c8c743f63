/*
 * Clears a clogged drain when the player drives the plunger down into its trigger. Each enabling
 * decides at random whether there is a clog. An accepted stroke sets Plunged, which blocks further
 * strokes until the next enabling, and shrinks the clog away.
 */
#include "game/tools/plug_gun/plungeable_item.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/routines/tweens.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(PlungeableItem, Component) {
  VP_FIELDS(Plunger, FlushSound, PlungeableRoot, PlungeVelThreshold, PlungeAlignThreshold);
  VP_READOUT("Plunged", self.Plunged);
}

namespace {

constexpr float kFlushTime = 1.25f;  // seconds

}  // namespace

void PlungeableItem::WhenWoken() { defScale = PlungeableRoot->GetLocalScale().x; }

void PlungeableItem::WhenEnabled() {
  plungeRoutine.StopIfActive();  // or a flush that was cut short would shrink the new clog
  Plunged = Random::Value() > 0.5f;
  SetClogSize(Plunged ? 0.0f : 1.0f);
}

void PlungeableItem::SetClogSize(float share) {
  PlungeableRoot->SetLocalScale(Vec3::Splat(share * defScale));
}

bool PlungeableItem::IsPlungingStroke(Collider& other) const {
  const VPObject& plunger = *Plunger;
  if (!plunger.IsGrabbedByPlayer() ||
      std::ranges::count(plunger.colliders, Ref<Collider>(other)) == 0) {
    return false;
  }
  const Vec3 up = plunger.GetTransform()->GetUp();
  // Speed counts only along the plunger's axis: 2 m/s at 60 degrees off it leaves 1 m/s, which
  // does not pass a threshold of 1.
  return up.y > PlungeAlignThreshold && Dot(plunger.rb->GetVelocity(), -up) > PlungeVelThreshold;
}

void PlungeableItem::WhenTriggerEntered(Collider& other) {
  if (Plunged || !IsPlungingStroke(other)) return;
  Plunged = true;
  if (FlushSound) FlushSound->PlayEvent(GetTransform());
  plungeRoutine = ZoExtensions::zoTween(
      *this,
      [this](float t) {
        // The elastic curve dips below 0 near its start; without the Max the clog would swell past
        // its full size.
        SetClogSize(1.0f - Math::Max(0.0f, Easing::easeInOutElastic(0.0f, 1.0f, t)));
      },
      kFlushTime);
}

}  // namespace vp
