/*
 * Draws a crackling arc by recomputing every point of a line renderer each time Draw runs. Two
 * drivers call it: EveryFrame, between the start and end transforms while the arc is on, and a
 * coroutine that slides both ends along a spline for a set time. Both write to the same line
 * renderer, and each switches its enabled flag on and off.
 */
#include "game/mech/eyes/draw_electricity.h"

#include "engine/math/random.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp {

VP_DESCRIBE(DrawElectricity, Component) {
  VP_FIELDS(l, lightningArcWeight, lineWidth, lineSegments, speed, amplitude, frequency, startPoint,
            endPoint, bezierWalker, startBezierPointSpeed, endBezierPointSpeed,
            bezierOffsetBetweenPoints, inside, on);
  VP_OPERATIONS(SetActive, DrawOnBezier);
}

void DrawElectricity::SetActive(bool active) {
  on = active;
  l->SetEnabled(active);
}

void DrawElectricity::EveryFrame() {
  if (on) Draw(startPoint->GetPosition(), endPoint->GetPosition());
}

void DrawElectricity::Draw(Vec3 start, Vec3 end) {
  const Ref<Transform> interior = VPStaticInterior::GetSpaceTransform(VPSpaces::MechInterior);
  // Converted before the direction is taken, so that sideways below is in world space too.
  if (inside && interior) {
    start = interior->TransformPoint(start);
    end = interior->TransformPoint(end);
  }

  // At least two, or the division by points - 1 would be by zero.
  const int points = Math::Max(lineSegments, 2);
  l->SetPositionCount(points);
  l->widthMultiplier = lineWidth;
  // At right angles to the arc and to this object's up. An arc parallel to up gets a zero vector
  // here and is drawn straight.
  const Vec3 sideways = Cross((end - start).Normalized(), GetTransform()->GetUp()) * amplitude *
                        GetTransform()->GetLossyScale().x;
  for (int index = 0; index < points; ++index) {
    const float along = static_cast<float>(index) / (points - 1);
    const float wave = Math::PingPong(Math::Sin(speed * Time::Now() + frequency * index), 1.0f);
    const float crackle = Math::Sin(Random::Range(0.0f, Math::kTwoPi));
    // The curve is read twice: at the point's place, to shape the whole arc, and at the wave, to
    // make it flicker. With 0.5 at this place, a crackle of -1 and 0.2 at the wave, the bulge is
    // 0.5 * 0.2 = 0.1.
    const float bulge =
        lightningArcWeight.Evaluate(along) * (1.0f + crackle + lightningArcWeight.Evaluate(wave));
    l->SetPosition(index, Lerp(start, end, along) + sideways * bulge);
  }
}

void DrawElectricity::DrawOnBezier(float offset, float time) {
  GlobalCoroutineContainer::AddThread(C_DrawOnBezier(offset, time), this);
}

Routine DrawElectricity::C_DrawOnBezier(float offset, float time) {
  l->SetEnabled(true);
  float tail = offset;
  float head = offset + bezierOffsetBetweenPoints;
  for (float elapsed = 0.0f; elapsed < time; elapsed += Time::Delta()) {
    // The ends have speeds of their own, so the arc stretches or shrinks as it travels.
    Draw(Walk(tail, startBezierPointSpeed), Walk(head, endBezierPointSpeed));
    co_yield Wait::NextFrame();
  }
  l->SetEnabled(false);
}

Vec3 DrawElectricity::Walk(float& progress, float metresPerSecond) const {
  const Vec3 point = bezierWalker->MoveAlongSpline(progress, metresPerSecond * Time::Delta());
  // The overshoot is dropped, so an end that passes the spline's end starts again exactly at its
  // beginning.
  if (progress > 1.0f) progress = 0.0f;
  return point;
}

}  // namespace vp
