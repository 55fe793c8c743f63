/*
 * Repeats one cycle: fly the trail along the spline, stop emitting, wait until its points are
 * gone, move back to the start and play again a frame later. EveryFrame picks the step from
 * animating and playNextFrame, which Play and Fly switch. Emission is off during the move back, so
 * no streak is drawn from the end to the start.
 */
#include "game/rooms/visuals/ribbon.h"

#include "engine/render/line_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp {

VP_DESCRIBE(Ribbon, Component) { VP_FIELDS(ribbon, ribbonParticles, spline, speed, sfx); }

void Ribbon::EveryFrame() {
  if (playNextFrame) Play();
  if (animating) {
    Fly();
  } else if (ribbon->GetPositionCount() == 0) {
    ribbon->emitting = false;
    ribbon->GetTransform()->SetPosition(spline->GetPoint(0.0f));
    playNextFrame = true;
  }
}

void Ribbon::Play() {
  sfx->PlayOnSelf();
  ribbonParticles->Play();
  animating = true;
  playNextFrame = false;
  progress = 0.0f;
  ribbon->emitting = true;
}

void Ribbon::Fly() {
  // Checked before the step, so the last step can carry progress past 1.
  if (progress >= 1.0f) {
    animating = false;
    ribbon->emitting = false;  // while it emits, a trail at rest keeps one point
    ribbonParticles->Stop();
    ribbonParticles->Clear();
    return;
  }
  progress += Time::Delta() * speed;
  ribbon->GetTransform()->SetPose(spline->GetPoint(progress),
                                  spline->GetInterpolatedPreComputedRotation(progress, false));
  ribbon->widthMultiplier = Math::Cos(progress * Math::kPi);
}

}  // namespace vp
