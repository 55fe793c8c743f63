/*
 * Stores a clip's curves, keys and events, and works out values between keys. The Add methods keep
 * `keyedLength` at the latest time they have seen, and `WhenLoaded` passes the loaded curves and
 * events through them, so these get the same checks and order as those added by code. `SampleOn`
 * leaves the posing to an `AnimationRig`.
 */
#include "engine/animation/animation_clip.h"

#include "engine/animation/animation_rig.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(AnimationCurve) { VP_FIELDS(path, component, field, curve); }
VP_DESCRIBE(AnimationEvent) { VP_FIELDS(time, operation, arguments); }
VP_DESCRIBE(AnimationClip, Asset) { VP_FIELDS(source, length, loop, curves, events); }

// Needs at least one key, which `AddKeys` ensures. `next` is the first key later than `time`: with
// keys at 0, 1 and 2, time 1 gives 2, so the blend runs from key 1 to key 2 and starts at t = 0.
Vec4 TransformKeys::Evaluate(float time) const {
  const bool isCubic = interpolation == KeyInterpolation::Cubic;
  const auto valueAt = [&](size_t key) { return values[isCubic ? 3 * key + 1 : key]; };
  const size_t next = std::ranges::upper_bound(times, time) - times.begin();
  if (next == 0) return valueAt(0);
  const Vec4 from = valueAt(next - 1);
  if (next == times.size() || interpolation == KeyInterpolation::Step) return from;

  const Vec4 to = valueAt(next);
  // Never zero, even with two keys at one time, since `times[next]` is later than `time` and the
  // key before it is not.
  const float span = times[next] - times[next - 1];
  const float t = (time - times[next - 1]) / span;
  if (isCubic) {
    // The index is 3 * (next - 1) + 2, the slope on leaving the earlier key. Multiplying by `span`
    // turns slopes per second into slopes per unit of `t`.
    const Vec4 leaving = values[3 * next - 1] * span;
    const Vec4 arriving = values[3 * next] * span;
    const Vec4 square = 3.0f * (to - from) - 2.0f * leaving - arriving;
    const Vec4 cube = leaving + arriving - 2.0f * (to - from);
    const Vec4 value = from + t * (leaving + t * (square + t * cube));
    // Mixing a quaternion's four numbers one by one does not keep its length at 1.
    return part == TransformPart::Rotation ? value.Normalized() : value;
  }
  if (part != TransformPart::Rotation) return LerpUnclamped(from, to, t);
  const Quat q = Slerp(Quat(from.x, from.y, from.z, from.w), Quat(to.x, to.y, to.z, to.w), t);
  return {q.x, q.y, q.z, q.w};
}

AnimationClip::AnimationClip() = default;
AnimationClip::~AnimationClip() = default;

void AnimationClip::AddCurve(AnimationCurve curve) {
  // Checked before anything changes, so a throw leaves the clip as it was.
  AnimationRig::CheckTarget(curve);
  keyedLength = Math::Max(keyedLength, curve.curve.GetEndTime());
  curves.push_back(std::move(curve));
}

void AnimationClip::AddKeys(TransformKeys newKeys) {
  const size_t perKey = newKeys.interpolation == KeyInterpolation::Cubic ? 3 : 1;
  const auto& times = newKeys.times;
  // Two cubic keys need six values, for example. `Evaluate` indexes without checks and relies on
  // this.
  if (times.empty() || newKeys.values.size() != times.size() * perKey) {
    Fail("\"{}\" has {} values for {} key times", newKeys.path, newKeys.values.size(),
         times.size());
  }
  if (!std::ranges::all_of(times, [](float time) { return std::isfinite(time); }) ||
      !std::ranges::all_of(newKeys.values, &Vec4::IsFinite) || !std::ranges::is_sorted(times)) {
    Fail("the keys of \"{}\" must be finite and in order of time", newKeys.path);
  }
  keyedLength = Math::Max(keyedLength, times.back());
  keys.push_back(std::move(newKeys));
}

void AnimationClip::AddEvent(AnimationEvent event) {
  keyedLength = Math::Max(keyedLength, event.time);
  // An event goes after those of the same time, so equal times keep the order in which they were
  // added.
  const auto place = std::ranges::upper_bound(events, event.time, {}, &AnimationEvent::time);
  events.insert(place, std::move(event));
}

void AnimationClip::WhenLoaded() {
  // Set before the work starts, so two clips that name each other as source do not call each other
  // forever.
  if (std::exchange(hasLoaded, true)) return;
  for (AnimationEvent& event : std::exchange(events, {})) AddEvent(std::move(event));
  // Set aside because the source's curves replace the list; the clip's own then follow them.
  std::vector<AnimationCurve> own = std::exchange(curves, {});
  if (source && source.Get() != this) {
    source->WhenLoaded();
    keys = source->keys;
    curves = source->curves;
    keyedLength = Math::Max(keyedLength, source->GetLength());
    for (const AnimationEvent& event : source->events) AddEvent(event);
  }
  for (AnimationCurve& curve : own) AddCurve(std::move(curve));
}

float AnimationClip::WrapTime(double time) const {
  const double end = GetLength();
  const bool wraps = loop && end > 0.0;
  // Taking the floor wraps negative times too: -0.5 in a clip of 2 seconds gives 1.5, and exactly
  // 2 gives 0. An empty clip is clamped to 0, which avoids dividing by zero.
  return static_cast<float>(wraps ? time - std::floor(time / end) * end
                                  : std::clamp(time, 0.0, end));
}

void AnimationClip::SampleOn(SceneObject& root, float time) {
  // Rigs are kept from call to call, so those whose root is gone are dropped here.
  std::erase_if(sampledRigs, [](const auto& rig) { return !rig->GetRoot(); });
  const auto known = std::ranges::find(sampledRigs, Ref<SceneObject>(root), &AnimationRig::GetRoot);
  const std::shared_ptr<AnimationRig> rig =
      known != sampledRigs.end() ? *known
                                 : sampledRigs.emplace_back(std::make_shared<AnimationRig>(root));
  rig->Show(rig->Bind(this), Math::Clamp(time, 0.0f, GetLength()));
}

}  // namespace vp
