/*
 * Turns the motion of a brush near Zodida into a scrubbing state, a sound and drips of goo.
 * EveryFrame charges or drains a timer, gated by the closeness flag that the trigger callbacks
 * set, while grab and drop events decide whether an idle brush counts as held. Contacts also fill
 * the goo tub, which drips on its own physics step while it moves. Leaving a bounds volume starts
 * a coroutine that draws the brush back until it is near its goal or grabbed.
 */
#include "game/chapters/redlight/compound/zodida_brush.h"

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/redlight/compound/zodida_controller.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/goo/va_dov.h"
#include "game/tools/goo/va_dov_manager.h"

namespace vp {

VP_DESCRIBE(GooTubSrcub, Component) {
  VP_FIELDS(blobVisual, rb, timeGooSpawn);
  VP_OPERATIONS(HasBlob);
  VP_READOUT("hasBlobNow", self.HasBlobNow());
}

VP_DESCRIBE(ScrubBounds, Component) { VP_FIELDS(goToTransform); }

VP_DESCRIBE(ZodidaBrush, Component) {
  VP_FIELDS(rb, maxVelForScrub, isScrubbingThreshhold, timeGooSpawn, tubGoo, sfxScrub,
            OnGrabbedScrub, OnDroppedScrub);
  VP_READOUT("currentState", self.CurrentState());
  VP_READOUT("closeToZodida", self.IsCloseToZodida());
}

namespace {

constexpr float kBlobDripSpeed = 1.0f;      // metres per second
constexpr float kReturnRate = 5.0f;         // share of the way per second
constexpr float kReturnCloseEnough = 1.0f;  // metres

void EmitGoo(Vec3 position) {
  if (VPGlobals::I && VPGlobals::I->gooManager) VPGlobals::I->gooManager->EmitAt(position, 1);
}

}  // namespace

// --- The goo load ---

void GooTubSrcub::WhenWoken() { counterGoo = timeGooSpawn; }

void GooTubSrcub::HasBlob(bool hasBlob) {
  for (const Ref<Renderer>& visual : blobVisual) {
    if (visual) visual->SetEnabled(hasBlob);
  }
  _hasBlobNow = hasBlob;
}

void GooTubSrcub::EveryPhysicsStep() {
  // The countdown runs only while a loaded tub moves faster than the drip speed, and a rest keeps
  // its value: with 2 seconds set, 1.5 seconds of motion, a pause and 0.5 seconds more give one
  // drip.
  if (!rb || !_hasBlobNow || rb->GetVelocity().Length() <= kBlobDripSpeed) return;
  counterGoo -= Time::GetPhysicsStep();
  if (counterGoo > 0.0f) return;
  EmitGoo(rb->GetPosition());
  counterGoo = timeGooSpawn;
}

// --- The brush ---

void ZodidaBrush::WhenStarted() {
  vpScrub = FindComponent<VPObject>();
  counterGoo = timeGooSpawn;
  if (!vpScrub) return;
  vpScrub->onBecomeGrabbed.AddUnique(*this, &ZodidaBrush::Grabbed);
  vpScrub->onDropped.AddUnique(*this, &ZodidaBrush::Dropped);
}

void ZodidaBrush::WhenDisabled() {
  if (!vpScrub) return;
  vpScrub->onBecomeGrabbed.Remove(*this, &ZodidaBrush::Grabbed);
  vpScrub->onDropped.Remove(*this, &ZodidaBrush::Dropped);
}

void ZodidaBrush::EveryFrame() {
  const float dt = Time::Delta();
  brushVel = rb ? rb->GetVelocity().Length() : 0.0f;
  if (_closeToZodida && brushVel > maxVelForScrub) {
    // Rubbing and resting count at the same rate. With a threshold of 1 second, 0.6 seconds of
    // fast strokes and a 0.2 second pause leave 0.4, so 0.6 seconds more are needed.
    scrubTimer += dt;
  } else {
    scrubTimer -= dt;
  }
  // Between zero and the threshold neither branch runs, so state and sound stay as they were. A
  // full timer that loses 0.3 seconds to a slow turn of the hand still reads Scrubbing, though the
  // drip countdown rests until the timer is full again.
  if (scrubTimer >= isScrubbingThreshhold) {
    if (sfxScrub && !sfxScrub->IsPlaying()) sfxScrub->PlayOnSelf();
    counterGoo -= dt;
    if (counterGoo <= 0.0f) {
      EmitGoo(GetTransform()->GetPosition());
      counterGoo = timeGooSpawn;
    }
    _currentState = ScrubState::Scrubbing;
  } else if (scrubTimer <= 0.0f) {
    _currentState = _isGrabbed ? ScrubState::NotScrubbing : ScrubState::NotHeld;
    if (sfxScrub && sfxScrub->IsPlayingOrPaused()) sfxScrub->Stop();
  }
  // The upper limit keeps long rubbing from building up credit: with a threshold of 1, the scrub
  // ends about one second after the last fast frame, however long it went on.
  scrubTimer = Math::Clamp(scrubTimer, 0.0f, isScrubbingThreshhold);
}

void ZodidaBrush::Grabbed() {
  if (!OnGrabbedScrub.HasListeners()) return;
  _isGrabbed = true;
  OnGrabbedScrub.Raise();
}

void ZodidaBrush::Dropped() {
  if (!OnDroppedScrub.HasListeners()) return;
  _isGrabbed = false;
  _currentState = ScrubState::NotHeld;
  OnDroppedScrub.Raise();
}

void ZodidaBrush::WhenTriggerEntered(Collider& other) {
  if (other.FindInParents<ZodidaControllerCompound>()) _closeToZodida = true;
  if (tubGoo && other.GetTransform()->IsChildOf(tubGoo->GetTransform()) && !tubGoo->HasBlobNow()) {
    tubGoo->HasBlob(true);
  }
}

void ZodidaBrush::WhenTriggerExited(Collider& other) {
  if (other.FindInParents<ZodidaControllerCompound>()) _closeToZodida = false;
  const Ref<ScrubBounds> bounds = other.FindComponent<ScrubBounds>();
  // A return already under way blocks a new one, so two routines never move the brush at the same
  // time.
  if (!bounds || !bounds->goToTransform || IsReturning()) return;
  scrubReturnRoutine =
      GlobalCoroutineContainer::AddThread(C_ReturnToBounds(bounds->goToTransform), this);
}

void ZodidaBrush::WhenCollisionEntered(const Collision& collision) {
  if (!collision.body || !tubGoo || tubGoo->HasBlobNow()) return;
  if (collision.body->FindInChildren<vaDov>()) tubGoo->HasBlob(true);
}

Routine ZodidaBrush::C_ReturnToBounds(Ref<Transform> goal) {
  const Ref<Transform> brush = GetTransform();
  while (goal && Distance(brush->GetPosition(), goal->GetPosition()) >= kReturnCloseEnough) {
    if (_isGrabbed) break;
    if (vpScrub && vpScrub->IsGrabbedByPlayer()) break;
    // Each frame covers a share of the gap that is left: at 0.02 seconds a frame that is a tenth,
    // so 10 metres become 9, then 8.1. The steps keep shrinking, which is why the loop stops
    // within a metre instead of waiting for an exact arrival.
    const float share = Time::Delta() * kReturnRate;
    brush->SetPosition(LerpUnclamped(brush->GetPosition(), goal->GetPosition(), share));
    co_yield Wait::NextFrame();
  }
  scrubReturnRoutine = {};
}

}  // namespace vp
