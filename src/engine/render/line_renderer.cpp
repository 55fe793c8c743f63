/*
 * Turns a list of points into a strip of triangles that faces the eye. For each view,
 * `RebuildMesh` has `BuildStrip` collect the points from the derived class, drop repeats, and
 * place two vertices per point across the line of sight. The line renderer supplies stored
 * positions; the trail supplies its object's position and samples that it records after each frame
 * and drops with age. Width and colour are looked up by the share of the length travelled so far.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/render/mesh.h"
#include "engine/render/view.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

// Sets the colour at `time`, which must be 0 or 1, and leaves the other end looking as it did. The
// cheap ways out come first; only a gradient without plain end keys is rebuilt.
void SetEndKey(Gradient& gradient, float time, Color color) {
  // Set every frame by many owners: an unchanged end costs nothing.
  const std::vector<GradientKey>& old = gradient.GetKeys();
  if (!old.empty()) {
    const GradientKey& end = time == 0.0f ? old.front() : old.back();
    if (end.time == time && end.color == color) return;
    // Ends that are single keys at 0 and 1, as a rebuild leaves them, are recoloured in place.
    const size_t last = old.size() - 1;
    // The tests on the neighbours rule out two keys at the same end, where recolouring one would
    // leave the other in place.
    if (last > 0 && old.front().time == 0.0f && old.back().time == 1.0f && old[1].time != 0.0f &&
        old[last - 1].time != 1.0f) {
      return gradient.SetKeyColor(time == 0.0f ? 0 : last, color);
    }
  }
  // The other end is evaluated from the old gradient, so it gets a key even if it had none. The
  // inner keys follow behind the two ends, out of time order, before `SetKeys` takes them.
  std::vector<GradientKey> keys{{0.0f, time == 0.0f ? color : gradient.Evaluate(0.0f)},
                                {1.0f, time == 1.0f ? color : gradient.Evaluate(1.0f)}};
  for (const GradientKey& key : gradient.GetKeys()) {
    if (key.time > 0.0f && key.time < 1.0f) keys.push_back(key);
  }
  gradient.SetKeys(std::move(keys));
}

}  // namespace

VP_DESCRIBE(RibbonRenderer, Renderer) { VP_FIELDS(widthMultiplier, widthCurve, colorGradient); }
VP_DESCRIBE(LineRenderer, RibbonRenderer) { VP_FIELDS(positions, useWorldSpace, loop); }

VP_DESCRIBE(TrailRenderer, RibbonRenderer) {
  VP_FIELDS(time, minVertexDistance, emitting);
  VP_OPERATIONS(Clear);
}

RibbonRenderer::RibbonRenderer() {
  placement = Placement::World;
  // The strip is turned towards the eye, so one mesh cannot serve two views.
  rebuildsForEveryView = true;
}

void RibbonRenderer::SetWidths(float start, float end) {
  // The larger width becomes the multiplier and the curve holds shares of it: 0.2 to 0.1 gives a
  // multiplier of 0.2 and a curve from 1 to 0.5. When neither width is above zero the curve is
  // left empty, which avoids the division.
  widthMultiplier = Math::Max(start, end);
  const float unit = widthMultiplier > 0.0f ? 1.0f / widthMultiplier : 0.0f;
  widthCurve = unit > 0.0f ? Curve::Linear(0.0f, start * unit, 1.0f, end * unit) : Curve();
}

void RibbonRenderer::SetStartColor(Color color) { SetEndKey(colorGradient, 0.0f, color); }
void RibbonRenderer::SetEndColor(Color color) { SetEndKey(colorGradient, 1.0f, color); }

float RibbonRenderer::GetWidthAt(float fraction) const {
  return widthMultiplier * (widthCurve.IsEmpty() ? 1.0f : widthCurve.Evaluate(fraction));
}

void RibbonRenderer::BakeMesh(Mesh& mesh) const { BuildStrip(lastEye, mesh.Edit()); }

void RibbonRenderer::RebuildMesh(const View& view) {
  // Shared by all ribbons to keep its memory between rebuilds, so its content must be copied out
  // before the next ribbon builds.
  static MeshData strip;
  lastEye = view.GetPosition();
  BuildStrip(lastEye, strip);
  if (strip.positions != builtPositions || strip.colors != builtColors) {
    builtPositions = strip.positions;
    builtColors = strip.colors;
    EditOwnMesh() = strip;
  }
}

void RibbonRenderer::BuildStrip(Vec3 eye, MeshData& strip) const {
  static std::vector<Vec3> points;
  points.clear();
  GatherPoints(points);
  // Repeats in a row would give segments without a direction, and a strip of nothing else would
  // have no length to divide by.
  points.erase(std::unique(points.begin(), points.end()), points.end());
  strip.Clear();
  strip.submeshes.resize(1);
  const int count = static_cast<int>(points.size());
  // The strip has been cleared by now, so fewer than two distinct points draw nothing.
  if (count < 2) return;

  float length = 0.0f;
  for (int i = 1; i < count; ++i) length += Distance(points[i - 1], points[i]);

  float travelled = 0.0f;
  for (int i = 0; i < count; ++i) {
    const Vec3 point = points[i];
    // The clamped indices make this zero at the first point and `toNext` zero at the last, so an
    // end takes its direction from its only segment. Between them the two unit directions are
    // added, which gives the mean direction at a bend.
    const Vec3 fromPrevious = point - points[Math::Max(i - 1, 0)];
    const Vec3 toNext = points[Math::Min(i + 1, count - 1)] - point;
    travelled += fromPrevious.Length();
    // Points at 0, 1 and 4 metres along the way get the fractions 0, 0.25 and 1, however many
    // points lie between.
    const float fraction = travelled / length;
    const Vec3 toEye = (eye - point).Normalized();
    const Vec3 across = Cross(toEye, fromPrevious.Normalized() + toNext.Normalized()).Normalized();
    for (float side : {0.0f, 1.0f}) {
      strip.positions.push_back(point + across * ((0.5f - side) * GetWidthAt(fraction)));
      strip.normals.push_back(toEye);
      strip.uvs.emplace_back(fraction, side);
      strip.colors.push_back(colorGradient.Evaluate(fraction));
    }
    if (i == 0) continue;
    // Point i owns vertices 2i and 2i + 1. For i = 1, v is 2 and the triangles are 0, 1, 3 and 0,
    // 3, 2.
    const int v = 2 * i;
    std::vector<int>& indices = strip.submeshes[0].indices;
    indices.insert(indices.end(), {v - 2, v - 1, v + 1, v - 2, v + 1, v});
  }
}

void LineRenderer::SetPositionCount(int count) { positions.resize(Math::Max(count, 0)); }

void LineRenderer::GatherPoints(std::vector<Vec3>& points) const {
  const Mat4 toWorld = useWorldSpace ? Mat4() : GetTransform()->GetLocalToWorld();
  for (Vec3 position : positions) points.push_back(toWorld.TransformPoint(position));
  // The closing point survives the removal of repeats, which compares neighbours only.
  if (loop && !positions.empty()) points.push_back(toWorld.TransformPoint(positions[0]));
}

// With `time` at 5 and a frame of 0.5 seconds this is 10 + 2 = 12. Very short frames stop at 1024
// + 2, and a frame of zero, which cannot be divided by, gives 2.
size_t TrailRenderer::CountLiving(float frame) const {
  constexpr float kMostReserved = 1024.0f;
  return static_cast<size_t>(frame > 0.0f ? Math::Clamp(time / frame, 0.0f, kMostReserved) : 0.0f) +
         2;
}

// A trail's first points take their room as it wakes, at the headset's frame rate, so that a
// pooled trail's first flight takes nothing from the heap.
void TrailRenderer::WhenWoken() { samples.reserve(CountLiving(Time::kSimulatedFrame)); }

void TrailRenderer::AddPosition(Vec3 position) {
  if (samples.size() == samples.capacity()) {
    // Growth at least doubles, and goes straight to the estimate for the current frame rate when
    // that is more.
    samples.reserve(std::max(2 * samples.capacity(), CountLiving(Time::Delta())));
  }
  samples.push_back({position, Time::Now()});
}

void TrailRenderer::AfterFrame() {
  const float oldest = Time::Now() - time;
  // Ageing goes on while `emitting` is off, so a stopped trail still runs out.
  std::erase_if(samples, [oldest](const Sample& sample) { return sample.birthTime < oldest; });
  const Vec3 position = GetTransform()->GetPosition();
  if (!emitting) return;
  if (samples.empty() || Distance(samples.back().position, position) > minVertexDistance) {
    AddPosition(position);
  }
}

void TrailRenderer::GatherPoints(std::vector<Vec3>& points) const {
  // The samples lag behind by up to `minVertexDistance`; the object's own position closes that
  // gap. They follow newest first, so fraction 0 is at the object and 1 at the oldest point.
  if (emitting) points.push_back(GetTransform()->GetPosition());
  for (auto it = samples.rbegin(); it != samples.rend(); ++it) points.push_back(it->position);
}

}  // namespace vp
