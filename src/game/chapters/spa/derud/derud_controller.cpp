/*
 * Animates a body with one tentacle and keeps a second object at an offset from the player's
 * camera. Each tentacle motion is a coroutine that waits on a single tween. The reaching motions
 * move grabTarget first and then shape the line around it, while DrawTentacleAlongSpline only
 * follows its spline. They share one line and one sucker, so two running at once would overwrite
 * each other's shape. The follower is separate: it looks for the camera until it has one, snaps
 * into place and then eases after it.
 */
#include "game/chapters/spa/derud/derud_controller.h"

#include "engine/animation/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/math/easing.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/splines/bezier_point.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

const NameHash kGrab("Grab");
const NameHash kRelease("Release");
constexpr float kWaveAmplitude = 0.05f;
constexpr float kSimpleWaveAmplitude = 0.1f;
constexpr float kHeadTurnRate = 2.0f;  // of the way per second
constexpr float kFollowRate = 2.0f;    // of the way per second

// A horizontal vector at right angles to v, as long as v's horizontal part: (0, 2, 3) gives (3, 0,
// 0). It is not normalized, so a longer reach waves wider and a purely vertical one does not wave.
Vec3 Side(Vec3 v) { return Vec3(v.z, 0.0f, -v.x); }

}  // namespace

VP_DESCRIBE(DerudController, Component) {
  VP_FIELDS(animator, lidTransform, grabTarget, eyeTransform, headTransform, tentacleSpline,
            tentacle, tentacleLowerArm, tentacleHand, tentacleSucker, npcScript, dialogueSource,
            tentacleUpperArm, suckers);
  VP_OPERATIONS(Grab, Release, LookAt);
}

VP_DESCRIBE(DerudPlayerFollow, Component) { VP_FIELDS(target, offset); }

// --- The body ---

void DerudController::Grab() {
  if (animator) animator->SetTrigger(kGrab);
}

void DerudController::Release() {
  if (animator) animator->SetTrigger(kRelease);
}

Routine DerudController::OpenLid(bool open) {
  const Ref<Transform> lid = lidTransform;
  // Starts from a constant, not from the lid's present angle, so opening a lid that is already
  // open replays the whole motion.
  const Vec3 from = open ? k_lidClosed : k_lidOpen;
  const Vec3 to = open ? k_lidOpen : k_lidClosed;
  co_yield ZoExtensions::zoTween(
      this, [lid, from, to](float t) { lid->SetLocalEuler(Lerp(from, to, t)); }, k_lidTime);
}

void DerudController::LookAt(Vec3 point) {
  const Vec3 d = point - GetTransform()->GetPosition();
  // A point at the body's own position gives no direction to turn to.
  if (d.LengthSquared() <= 0.0f) return;
  if (eyeTransform) eyeTransform->SetForward(d);
  if (headTransform) {
    // Turns the head by a share of what remains, about 3 percent per call at 60 frames a second,
    // so it takes repeated calls to bring it round.
    headTransform->SetRotation(Lerp(headTransform->GetRotation(), Quat::LookRotation(d, Vec3::Up()),
                                    kHeadTurnRate * Time::Delta()));
  }
}

void DerudController::UpdateTentacleVisuals(Curvanta::BezierSpline& spline, float t) {
  const int n = tentacle ? tentacle->GetPositionCount() : 0;
  for (int k = 0; k < n; ++k) {
    // With 10 points and t = 0.5 the parameters run from 0 to 0.45, one step short of t.
    const float u = static_cast<float>(k) / static_cast<float>(n) * t;
    const Vec3 p = spline.GetPoint(u);
    tentacle->SetPosition(k, p);
    if (tentacleSucker) {
      // Moved again for each point, so the sucker ends up at the last one.
      tentacleSucker->SetPosition(p);
      const Vec3 tangent = spline.GetTangent(u);
      if (tangent.LengthSquared() > 0.0f) tentacleSucker->SetForward(tangent);
    }
  }
}

Routine DerudController::DrawTentacleAlongSpline(Ref<Curvanta::BezierSpline> spline, bool forward,
                                                 float moveTime) {
  if (!spline) {
    Log::Warning("{}: no spline to draw the tentacle along", GetSceneObject()->GetPath());
    co_return;
  }
  const Ref<DerudController> self = this;
  co_yield ZoExtensions::zoTween(
      this,
      [self, spline, forward](float t) {
        // Counting down from 1 draws the tentacle back in. The spline is tested again because the
        // tween runs on long after the first check.
        if (spline) self->UpdateTentacleVisuals(*spline, forward ? t : 1.0f - t);
      },
      moveTime);
}

void DerudController::DrawWave(Vec3 start, Vec3 side, float length, float e) {
  const int n = tentacle ? tentacle->GetPositionCount() : 0;
  // Callers must move grabTarget before this call, since the line's end is read from it.
  const Vec3 end = grabTarget->GetPosition();
  for (int i = 0; i < n; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(n);
    // The phase is 0 at the base, which keeps that end on start. With e = 1 and a length of 8 it
    // nears 2 pi at the tip, one full wave.
    const Vec3 p =
        Lerp(start, end, f) + side * kWaveAmplitude * std::sin(e * f * length * Math::kPi * 0.25f);
    if (i == n - 1 && tentacleSucker) {
      tentacleSucker->SetPosition(p);
      // Point n - 2 was placed earlier in this pass, so the sucker points along the newest last
      // segment.
      const Vec3 along = n >= 2 ? p - tentacle->GetPosition(n - 2) : Vec3::Zero();
      if (along.LengthSquared() > 0.0f) {
        tentacleSucker->SetRotation(Quat::LookRotation(along, GetTransform()->GetRight()));
      }
    }
    tentacle->SetPosition(i, p);
  }
}

Routine DerudController::MoveTentacleToTarget(Vec3 startPoint, Ref<Transform> target,
                                              float moveTime, bool forward) {
  const Ref<DerudController> self = this;
  co_yield ZoExtensions::zoTween(
      this,
      [self, startPoint, target, forward](float t) {
        if (!target) return;
        const float e =
            forward ? Easing::easeOutQuad(0.0f, 1.0f, t) : Easing::easeInQuad(1.0f, 0.0f, t);
        const Vec3 v = target->GetPosition() - startPoint;
        // The grab point advances with plain t whatever forward says; forward only decides whether
        // the wave's phase builds up or dies away.
        self->grabTarget->SetPosition(Lerp(startPoint, target->GetPosition(), t));
        if (self->tentacleHand) self->tentacleHand->SetPosition(self->grabTarget->GetPosition());
        self->DrawWave(startPoint, Side(v), v.Length(), e);
      },
      moveTime);
}

Routine DerudController::MoveTentacle(Vec3 startPoint, Vec3 endPoint, float moveTime,
                                      bool forward) {
  const Ref<DerudController> self = this;
  const Vec3 v = endPoint - startPoint;
  const Vec3 side = Side(v);
  co_yield ZoExtensions::zoTween(
      this,
      [self, startPoint, endPoint, forward, v, side](float t) {
        const float e =
            forward ? Easing::easeOutQuad(0.0f, 1.0f, t) : Easing::easeInQuad(1.0f, 0.0f, t);
        // Here the eased value moves the grab point too, so with forward false it travels from
        // endPoint back to startPoint.
        self->grabTarget->SetPosition(Lerp(startPoint, endPoint, e));
        if (self->tentacleHand) self->tentacleHand->SetPosition(self->grabTarget->GetPosition());
        self->DrawWave(startPoint, side, v.Length(), e);
      },
      moveTime);
}

Routine DerudController::MoveTentacleSimple(Vec3 startPoint, Ref<Transform> target,
                                            float moveTime) {
  const Ref<DerudController> self = this;
  co_yield ZoExtensions::zoTween(
      this,
      [self, startPoint, target](float t) {
        if (!target) return;
        const Vec3 v = target->GetPosition() - startPoint;
        // The swing is zero at t = 0 and t = 1, so the reach lands on the target after three half
        // waves, the first peaking at t = 1/6.
        const Vec3 grab = Lerp(startPoint, target->GetPosition(), t) +
                          Side(v) * kSimpleWaveAmplitude * std::sin(t * Math::kPi * 3.0f);
        self->grabTarget->SetPosition(grab);
        if (const Ref<Curvanta::BezierPoint> hand = self->tentacleHand) {
          hand->SetPosition(grab);
          hand->SetFollowingControlPointPosition(grab);
        }
        if (const Ref<Curvanta::BezierPoint> lower = self->tentacleLowerArm) {
          // Halves the arm's gap to the grab point at each step, so the arm trails the hand. The
          // hand moves first because the arm's control point is aimed at it.
          const Vec3 at = Lerp(lower->GetPosition(), grab, 0.5f);
          lower->SetPosition(at);
          const Vec3 toHand = self->tentacleHand ? self->tentacleHand->GetPosition() - at : Vec3();
          lower->SetFollowingControlPointPosition(at + toHand.Normalized() / 3.0f);
        }
        if (self->tentacleSpline) self->UpdateTentacleVisuals(*self->tentacleSpline, 1.0f);
      },
      moveTime);
}

void DerudController::PositionTentacle(Quat /*handPose*/, Quat /*lowerArmPose*/) const {}

// --- Following the player's head ---

void DerudPlayerFollow::WhenEnabled() {
  if (!target) {
    Initialize();
  } else {
    Sync(true);
  }
}

void DerudPlayerFollow::EveryFrame() {
  if (!target) {
    Initialize();
  } else {
    Sync(false);
  }
}

void DerudPlayerFollow::Initialize() {
  // Returning early only postpones the search, as EveryFrame calls again while there is no target.
  if (!VPGlobals::I) return;
  const Ref<Transform> camera = VPCameraAccess::Get().GetMainCameraTransform();
  if (!camera) return;
  target = camera;
  Sync(true);
}

void DerudPlayerFollow::Sync(bool immediate) {
  // Uses the yaw alone, so looking up or down does not swing the object. The half turn applies to
  // the offset as well: at yaw 0, (0, 0, -1) lands at +1 on z from the target.
  const Quat r = Quat::AngleAxis(target->GetEuler().y + 180.0f, Vec3::Up());
  const Vec3 goal = target->GetPosition() + r * offset;
  const Ref<Transform> t = GetTransform();
  if (immediate) {
    t->SetPosition(goal);
    t->SetRotation(r);
  } else {
    t->SetPosition(Lerp(t->GetPosition(), goal, kFollowRate * Time::Delta()));
    t->SetRotation(Lerp(t->GetRotation(), r, kFollowRate * Time::Delta()));
  }
}

}  // namespace vp
