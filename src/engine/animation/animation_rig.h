#pragma once

#include <array>
#include <vector>

#include "engine/animation/animated_field.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/pose.h"
#include "engine/content/reflection.h"

namespace vp {

/// Ties clips to one hierarchy. Each thing that a clip animates becomes a slot, looked up once,
/// whose value at that moment is its rest pose. Every kind of player samples and writes through a
/// rig.
class AnimationRig {
 public:
  explicit AnimationRig(SceneObject& animated);

  Ref<SceneObject> GetRoot() const { return root; }
  size_t GetSlotCount() const { return slots.size(); }

  /// The clip's number in this rig; -1 for no clip. Logs and leaves out what it cannot find. Bind
  /// before clearing a pose that the clip is sampled into.
  int Bind(Ref<AnimationClip> clip);
  void Sample(int clip, float time, float weight, Pose& into) const;

  /// Writes `pose` to the objects. A slot that it no longer covers goes back to rest once and is
  /// then left to others.
  void Apply();
  /// Clears `pose`, samples one clip in full and applies that.
  void Show(int clip, float time);

  /// Notes the events passed from one play time to another, in either direction and over loops.
  void QueueEvents(int clip, double from, double to, bool includesFrom);
  void RaiseEvents();

  Pose pose;

  /// Throws unless the curve names a field that its class has.
  static void CheckTarget(const AnimationCurve& curve);

 private:
  enum class SlotKind : uint8_t { Position, Rotation, Scale, Active, Enabled, Field };

  struct Slot {
    Ref<Object> target;
    SlotKind kind;
    uint8_t axes = 0;  // a bit for each that some clip animates
    bool wasCovered = false;
    Vec4 rest;
    AnimatedField field;
    std::string fieldPath;
  };

  /// What one clip has for one slot: keys, or a curve for each axis. -1 is none.
  struct Channel {
    size_t slot;
    int keys = -1;
    std::array<int, 3> curves{-1, -1, -1};
  };

  struct BoundClip {
    Ref<AnimationClip> clip;
    std::vector<Channel> channels;
    std::vector<WiredCall> calls;  // for each event, found when it is first raised
  };

  struct QueuedEvent {
    int clip;
    size_t event;
  };

  Ref<SceneObject> FindObject(const AnimationClip& clip, const std::string& path) const;
  void BindCurve(BoundClip& bound, SceneObject& object, const AnimationCurve& curve, int index);
  Channel& GetChannel(BoundClip& bound, Object& target, SlotKind kind, std::string_view field = {});
  static Vec4 Read(const Slot& slot);
  static void Write(const Slot& slot, Vec4 value);

  Ref<SceneObject> root;
  std::vector<Slot> slots;
  std::vector<BoundClip> clips;
  std::vector<QueuedEvent> queue;
  size_t nextInQueue = 0;
};

}  // namespace vp
