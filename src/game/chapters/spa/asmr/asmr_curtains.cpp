/*
 * Moves the cloth around the mech frame by frame: curtains that spin and lift, a spawner that
 * follows the mech, and ribbons that fly along splines. All three find the mech through MechRoot
 * and do without it when there is none. A ribbon's flight is asked for with TryLower, waits until
 * the old trail is gone, then runs the in, circle and out stages, with EndLeg choosing what
 * follows each finished leg.
 */
#include "game/chapters/spa/asmr/asmr_curtains.h"

#include <numbers>

#include "engine/math/random.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/hub/vp_mech.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(ASMRCurtain, Component) {
  VP_FIELDS(leftSide, rightSide, rotateSpeed, moveSpeed, revealDistance, curtainRadius, raiseSFX);
  VP_READOUT("raising", self.IsRaising());
}

VP_DESCRIBE(CurtainSpawner, Component) { VP_FIELDS(curtainTemplate); }

VP_DESCRIBE(RibbonCurtain, Component) {
  VP_FIELDS(ribbon, ribbonParticles, ribbonColors, splineIn, splineCircle, splineOut, speed, loop);
  VP_OPERATIONS(TryLower);
  VP_READOUT("isAvailable", self.isAvailable());
  VP_READOUT("stage", EnumName(self.GetStage()));
}

namespace {

bool MechRoot(Vec3& position) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !mech->motionRoot) return false;
  position = mech->GetRootPosition();
  return true;
}

}  // namespace

// --- A curtain ---

void ASMRCurtain::WhenStarted() { startPos = GetTransform()->GetPosition(); }

void ASMRCurtain::EveryFrame() {
  const float turn = rotateSpeed * Time::Delta();
  if (leftSide)
    leftSide->SetLocalRotation(leftSide->GetLocalRotation() * Quat::Euler({0, turn, 0}));
  if (rightSide) {
    // The right side turns twice as fast as the left: 60 degrees a second at the default speed of
    // 30.
    rightSide->SetLocalRotation(rightSide->GetLocalRotation() * Quat::Euler({0, 2.0f * turn, 0}));
  }
  const Ref<Transform> self = GetTransform();
  const Vec3 target = raising ? startPos + Vec3::Up() * k_raiseHeight : startPos;
  // Covers a share of the remaining way, so the motion slows as it nears the target: at moveSpeed
  // 1, a 0.02 second frame covers 2% of it, or 0.2 of the first 10 metres.
  self->SetPosition(Lerp(self->GetPosition(), target, Time::Delta() * moveSpeed));
  Vec3 root;
  if (!MechRoot(root)) return;
  // Measured on the level, so the curtain's own rise doesn't change the distance that decides it.
  const float distance = (root - self->GetPosition().WithY(root.y)).Length();
  // With the defaults, a mech 5 metres away raises the curtain, while one at 1 or 12 metres lets
  // it down. The flag still holds the last frame's answer here, so the sound plays only on
  // entering the ring.
  if (curtainRadius < distance && distance < revealDistance) {
    if (!raising && raiseSFX) raiseSFX->PlayOnSelf();
    raising = true;
  } else {
    raising = false;
  }
}

// --- The spawner ---

Ref<ASMRCurtain> CurtainSpawner::Spawn(Vec3 position) {
  if (!curtainTemplate) return nullptr;
  const Ref<ASMRCurtain> curtain = Instantiate(curtainTemplate, position, Quat::Identity());
  curtain->startPos = position;
  return curtain;
}

void CurtainSpawner::EveryFrame() {
  Vec3 root;
  if (MechRoot(root)) GetTransform()->SetPosition(root);
}

// --- A ribbon ---

bool RibbonCurtain::isAvailable() const {
  return (!ribbon || ribbon->GetPositionCount() <= 1) && !animating;
}

void RibbonCurtain::Raise(bool /*unused*/) {
  // Ignored while idle: the flag is cleared only at the end of a flight, and one left set would
  // block the next TryLower.
  if (animating) raising = true;
}

void RibbonCurtain::SetParticlesPlaying(bool playing) {
  if (!ribbonParticles) return;
  if (playing) {
    ribbonParticles->Play();
  } else {
    ribbonParticles->Stop();
  }
}

void RibbonCurtain::Play() {
  SetParticlesPlaying(true);
  if (ribbon && !ribbonColors.empty()) {
    const Color color =
        ribbonColors[static_cast<size_t>(Random::Range(0, static_cast<int>(ribbonColors.size())))];
    ribbon->SetStartColor(color);
    ribbon->SetEndColor(color);
  }
  animating = true;
  playNextFrame = false;
  progress = 0.0f;
  if (ribbon) ribbon->emitting = true;
  spline = splineIn;
}

void RibbonCurtain::EveryFrame() {
  if (playNextFrame) Play();
  if (!animating) {
    // The request stays pending until the last trail point is gone.
    if (lower && (!ribbon || ribbon->GetPositionCount() == 0) && !raising) {
      stage = Stage::goIn;
      if (ribbonParticles) ribbonParticles->Clear();
      spline = splineIn;
      // The ribbon jumps to the start of its path with its trail off, and Play turns the trail on
      // a frame later, so no streak is drawn across the jump.
      if (ribbon) ribbon->emitting = false;
      playNextFrame = true;
      lower = false;
      if (ribbon && splineIn) ribbon->GetTransform()->SetPosition(splineIn->GetPoint(0.0f));
    }
    return;
  }
  if (progress < 1.0f) {
    Vec3 root;
    if (MechRoot(root)) GetTransform()->SetPosition(root);
    progress += Time::Delta() * speed;
    if (ribbon && spline) {
      // Progress can overshoot, as from 0.95 to 1.05, so the spline is sampled at 1 at most.
      // EndLeg runs on the following frame.
      const float t = std::min(progress, 1.0f);
      ribbon->GetTransform()->SetPosition(spline->GetPoint(t));
      ribbon->GetTransform()->SetRotation(spline->GetInterpolatedPreComputedRotation(t, true));
      ribbon->widthMultiplier = std::cos(std::numbers::pi_v<float> * progress);
    }
    return;
  }
  EndLeg();
}

void RibbonCurtain::EndLeg() {
  switch (stage) {
    case Stage::goIn:
      spline = splineCircle;
      stage = Stage::circle;
      progress = 0.0f;
      break;
    case Stage::circle:
      // Checked only when a circle is complete, so even a ribbon raised on its way in flies one
      // full circle before it leaves.
      if (raising || !loop) {
        spline = splineOut;
        stage = Stage::goOut;
      }
      progress = 0.0f;
      break;
    case Stage::goOut:
      if (spline == splineOut) {
        SetParticlesPlaying(false);
        if (ribbon) ribbon->emitting = false;
        raising = false;
        animating = false;
      } else {
        spline = splineOut;
        progress = 0.0f;
      }
      break;
  }
}

}  // namespace vp
