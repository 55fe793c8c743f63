/*
 * Turns clips into slots, samples them into a pose and writes that pose to the scene. Bind comes
 * first: it resolves paths and field names once, so that sampling works on indices. Slots are
 * shared by the clips of a rig, while each clip has channels that point at them. A frame then runs
 * from a cleared pose through Sample to Apply, which fills with the rest pose whatever weight is
 * missing. Events take a separate path: QueueEvents notes them and RaiseEvents calls them, so that
 * play time can move on before an operation runs.
 */
#include "engine/animation/animation_rig.h"

#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr uint8_t kAllAxes = 0b111;
/// A step over more loops than this raises the events of only the first ones.
constexpr int kMaxLoopsPerStep = 8;

Vec4 ToVec4(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat ToQuat(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
std::string_view FirstStep(std::string_view path) { return path.substr(0, path.find('.')); }

// Keeps the axes whose bit is clear. With axes 0b010, x and z come from `present` and y from
// `animated`.
Vec3 MergeAxes(Vec3 present, Vec4 animated, uint8_t axes) {
  for (int axis = 0; axis < 3; ++axis) {
    if (axes & 1 << axis) present[axis] = animated[axis];
  }
  return present;
}

Component& FindComponentOfClass(SceneObject& object, const std::string& className) {
  const ClassInfo& wanted = *ClassInfo::Find(className);
  for (const Ref<Component> component : object.GetComponents()) {
    if (component->GetClass().IsA(wanted)) return *component;
  }
  Fail("it has no {}", className);
}

}  // namespace

AnimationRig::AnimationRig(SceneObject& animated) : root(animated) {}

void AnimationRig::CheckTarget(const AnimationCurve& curve) {
  const std::string_view head = FirstStep(curve.field);
  if (curve.component.empty()) {
    // For "position.x" the head is "position" and this is ".x"; a bare "position" leaves it empty
    // and fails. BindCurve relies on that form when it takes the last letter as the axis.
    const std::string_view axis = std::string_view(curve.field).substr(head.size());
    const bool isPart = head == "position" || head == "euler" || head == "scale";
    if (curve.field == "active" || (isPart && (axis == ".x" || axis == ".y" || axis == ".z")))
      return;
    Fail("an object has no field \"{}\" to animate; name its \"component\"", curve.field);
  }
  const ClassInfo* type = ClassInfo::Find(curve.component);
  if (!type) Fail("there is no class \"{}\" to animate", curve.component);
  if (curve.field != "enabled" && !type->FindField(head)) {
    Fail("{} has no field \"{}\" to animate", curve.component, curve.field);
  }
}

int AnimationRig::Bind(Ref<AnimationClip> clip) {
  if (!clip) return -1;
  // A clip already bound keeps its number and channels, so a player may call this every frame.
  const auto known = std::ranges::find(clips, clip, &BoundClip::clip);
  if (known != clips.end()) return static_cast<int>(known - clips.begin());

  BoundClip& bound = clips.emplace_back(BoundClip{clip});
  for (int i = 0; i < std::ssize(clip->GetKeys()); ++i) {
    const TransformKeys& keys = clip->GetKeys()[i];
    const Ref<SceneObject> object = FindObject(*clip, keys.path);
    if (!object) continue;
    const SlotKind kind = keys.part == TransformPart::Position   ? SlotKind::Position
                          : keys.part == TransformPart::Rotation ? SlotKind::Rotation
                                                                 : SlotKind::Scale;
    Channel& channel = GetChannel(bound, *object->GetTransform(), kind);
    channel.keys = i;
    slots[channel.slot].axes = kAllAxes;
  }
  for (int i = 0; i < std::ssize(clip->GetCurves()); ++i) {
    const AnimationCurve& curve = clip->GetCurves()[i];
    const Ref<SceneObject> object = FindObject(*clip, curve.path);
    // Caught for each curve, so that one bad name leaves the rest of the clip bound.
    try {
      if (object) BindCurve(bound, *object, curve, i);
    } catch (const Error& error) {
      Log::Error("Clip {} cannot animate \"{}\" of {}: {}", clip->GetLabel(), curve.field,
                 object->GetPath(), error.what());
    }
  }
  bound.calls.resize(clip->GetEvents().size());
  queue.reserve(queue.capacity() + 2 * bound.calls.size());
  return static_cast<int>(clips.size()) - 1;
}

Ref<SceneObject> AnimationRig::FindObject(const AnimationClip& clip,
                                          const std::string& path) const {
  if (path.empty()) return root;
  if (const auto child = root->GetTransform()->FindChild(path)) return child->GetSceneObject();
  Log::Warning("Clip {} animates \"{}\", which {} lacks", clip.GetLabel(), path, root->GetPath());
  return nullptr;
}

void AnimationRig::BindCurve(BoundClip& bound, SceneObject& object, const AnimationCurve& curve,
                             int index) {
  if (!curve.component.empty()) {
    const SlotKind kind = curve.field == "enabled" ? SlotKind::Enabled : SlotKind::Field;
    Component& component = FindComponentOfClass(object, curve.component);
    GetChannel(bound, component, kind, curve.field).curves[0] = index;
  } else if (curve.field == "active") {
    GetChannel(bound, object, SlotKind::Active).curves[0] = index;
  } else {
    const std::string_view part = FirstStep(curve.field);
    const SlotKind kind = part == "position" ? SlotKind::Position
                          : part == "euler"  ? SlotKind::Rotation
                                             : SlotKind::Scale;
    const int axis = curve.field.back() - 'x';
    Channel& channel = GetChannel(bound, *object.GetTransform(), kind);
    channel.curves[axis] = index;
    // Bits add up over clips: if one has "scale.x" and another "scale.y", the slot ends at 0b011
    // and Write leaves z as it finds it.
    slots[channel.slot].axes |= 1 << axis;
  }
}

// Finds or makes the slot for this target, kind and field, then this clip's channel for it. Slots
// are appended and not removed, so that the indices in channels and poses hold. The returned
// reference lasts until the next channel is added to the same clip.
AnimationRig::Channel& AnimationRig::GetChannel(BoundClip& bound, Object& target, SlotKind kind,
                                                std::string_view field) {
  const auto isSame = [&](const Slot& slot) {
    return slot.target.Get() == &target && slot.kind == kind && slot.fieldPath == field;
  };
  const size_t index = std::ranges::find_if(slots, isSame) - slots.begin();
  if (index == slots.size()) {
    Slot slot{.target = target, .kind = kind, .fieldPath = std::string(field)};
    if (kind == SlotKind::Field) slot.field = AnimatedField(target, field);
    // Needs slot.field set first. A later clip that finds the slot keeps this rest value, even if
    // the target is posed by then.
    slot.rest = Read(slot);
    slots.push_back(std::move(slot));
  }
  const auto known = std::ranges::find(bound.channels, index, &Channel::slot);
  return known != bound.channels.end() ? *known : bound.channels.emplace_back(Channel{index});
}

void AnimationRig::Sample(int clip, float time, float weight, Pose& into) const {
  // Written as a negation so that a NaN weight is turned away too.
  if (clip < 0 || !(weight > 0.0f) || !clips[clip].clip) return;
  const AnimationClip& source = *clips[clip].clip;
  for (const Channel& channel : clips[clip].channels) {
    const Slot& slot = slots[channel.slot];
    const bool isRotation = slot.kind == SlotKind::Rotation;
    // An axis without a curve falls back to the keys or the rest pose and is still added. Suppose
    // another clip moves y to 4, rest is 0 and this one curves x alone: at half weight each, y
    // ends at 2.
    Vec4 value = channel.keys >= 0 ? source.GetKeys()[channel.keys].Evaluate(time) : slot.rest;
    if (std::max({channel.curves[0], channel.curves[1], channel.curves[2]}) >= 0) {
      Vec3 axes = isRotation ? ToQuat(value).ToEuler() : value.XYZ();
      for (int axis = 0; axis < 3; ++axis) {
        const int curve = channel.curves[axis];
        if (curve >= 0) axes[axis] = source.GetCurves()[curve].curve.Evaluate(time);
      }
      value = isRotation ? ToVec4(Quat::Euler(axes)) : Vec4(axes);
    }
    into.Add(channel.slot, value, weight, isRotation);
  }
}

void AnimationRig::Apply() {
  // By index, because activating an object runs hooks that may bind further clips.
  for (size_t i = 0; i < pose.GetSize(); ++i) {
    Slot& slot = slots[i];
    const Pose::Value& value = pose[i];
    const bool isCovered = value.cover > 0.0f;
    // Updated before Write, because a hook may bind a clip, grow `slots` and leave this reference
    // dangling.
    const bool wasCovered = std::exchange(slot.wasCovered, isCovered);
    // A slot that has just lost its cover passes once more, and the lower branch returns it to
    // rest.
    if ((!isCovered && !wasCovered) || !slot.target) continue;
    if (value.cover >= 1.0f) {
      Write(slot, value.weighted / value.cover);
    } else {
      // q and -q are the same rotation. The rest value takes the sign nearer to the blend, or the
      // two would partly cancel. For other kinds, a weighted 2 at cover 0.25 with rest 4 gives 2 +
      // 4 * 0.75 = 5.
      const bool isFlipped = value.isRotation && Dot(value.weighted, slot.rest) < 0.0f;
      Write(slot, value.weighted + (isFlipped ? -slot.rest : slot.rest) * (1.0f - value.cover));
    }
  }
}

void AnimationRig::Show(int clip, float time) {
  pose.Clear(*this);
  Sample(clip, time, 1.0f, pose);
  Apply();
}

// The casts hold because Bind and BindCurve pair each kind with its type of target. On and off
// become 1 and 0, so they can be weighted like numbers.
Vec4 AnimationRig::Read(const Slot& slot) {
  Object& target = *slot.target;
  switch (slot.kind) {
    case SlotKind::Position:
      return Vec4(static_cast<Transform&>(target).GetLocalPosition());
    case SlotKind::Rotation:
      return ToVec4(static_cast<Transform&>(target).GetLocalRotation());
    case SlotKind::Scale:
      return Vec4(static_cast<Transform&>(target).GetLocalScale());
    case SlotKind::Active:
      return Vec4::Splat(static_cast<SceneObject&>(target).IsActiveSelf());
    case SlotKind::Enabled:
      return Vec4::Splat(static_cast<Component&>(target).IsEnabled());
    case SlotKind::Field:
      break;
  }
  return Vec4::Splat(slot.field.Read(target));
}

void AnimationRig::Write(const Slot& slot, Vec4 value) {
  Object& target = *slot.target;
  switch (slot.kind) {
    case SlotKind::Position:
      return static_cast<Transform&>(target).SetLocalPosition(
          MergeAxes(Read(slot).XYZ(), value, slot.axes));
    case SlotKind::Rotation:
      // Written whole, whatever `axes` says: a lone "euler.y" curve also sets the other two
      // angles, from the keys or the rest pose.
      return static_cast<Transform&>(target).SetLocalRotation(ToQuat(value));
    case SlotKind::Scale:
      return static_cast<Transform&>(target).SetLocalScale(
          MergeAxes(Read(slot).XYZ(), value, slot.axes));
    case SlotKind::Active:
      return static_cast<SceneObject&>(target).SetActive(value.x > 0.5f);
    case SlotKind::Enabled:
      return static_cast<Component&>(target).SetEnabled(value.x > 0.5f);
    case SlotKind::Field:
      if (slot.field.Write(target, value.x)) target.WhenFieldsChanged();
  }
}

// Times are not wrapped. An event at `from` is left out and one at `to` is taken, so successive
// steps raise it once. With length 2, a looping step from 3.5 to 4.5 starts at loopStart 2; an
// event at 0.25 lies at 2.25, behind, then at 4.25 in the second pass, and is queued.
void AnimationRig::QueueEvents(int clip, double from, double to, bool includesFrom) {
  if (clip < 0 || clips[clip].calls.empty() || !clips[clip].clip) return;
  const AnimationClip& source = *clips[clip].clip;
  const size_t count = clips[clip].calls.size();
  const double length = source.GetLength();
  const bool loops = source.IsLooping() && length > 0.0;
  const double direction = to >= from ? 1.0 : -1.0;
  double loopStart = loops ? std::floor(from / length) * length : 0.0;
  for (int pass = 0; pass < (loops ? kMaxLoopsPerStep : 1); ++pass) {
    for (size_t i = 0; i < count; ++i) {
      const size_t event = direction > 0.0 ? i : count - 1 - i;
      const double at = loopStart + source.GetEvents()[event].time;
      const bool isAhead = (at - from) * direction > 0.0 || (includesFrom && at == from);
      if (isAhead && (to - at) * direction >= 0.0) queue.push_back({clip, event});
    }
    loopStart += length * direction;
  }
}

void AnimationRig::RaiseEvents() {
  // An operation may advance the player again, which then works off the same queue.
  while (nextInQueue < queue.size()) {
    // Copied and counted before the call, since an operation may add to the queue or run this loop
    // itself.
    const QueuedEvent queued = queue[nextInQueue++];
    const Ref<AnimationClip> clip = clips[queued.clip].clip;
    if (!root || !clip) continue;
    const AnimationEvent& event = clip->GetEvents()[queued.event];
    try {
      WiredCall& call = clips[queued.clip].calls[queued.event];
      if (!call.target) call = WiredCall::Bind(*root, event.operation, event.arguments);
      call.Invoke();
    } catch (...) {
      LogException(root.Get(), fmt::format("event {} of {}", event.operation, clip->GetLabel()));
    }
  }
  // After a nested call has emptied the queue, the outer loop sees 0 of 0 and ends too.
  queue.clear();
  nextInQueue = 0;
}

}  // namespace vp
