#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/json.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/asset.h"

namespace vp {

class AnimationRig;
class SceneObject;

/// One number over time.
struct AnimationCurve {
  /// Names from the animated root down, joined by "/"; empty for the root itself.
  std::string path;
  /// A component's class; empty for the object itself and its transform.
  std::string component;
  /// Of a component: "enabled", or the path of a described number, flag or enumeration, which may
  /// end inside a vector or a colour ("color.a", "weights.2"). Without a component: "active", or an
  /// axis of the local "position", "euler" or "scale" ("position.y").
  std::string field;
  Curve curve;

  VP_DESCRIBED(AnimationCurve);
};

enum class TransformPart { Position, Rotation, Scale };
enum class KeyInterpolation { Step, Linear, Cubic };

/// One part of a transform's local pose over time, in the form in which model files store it.
struct TransformKeys {
  /// As in `AnimationCurve`.
  std::string path;
  TransformPart part = TransformPart::Position;
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  /// Seconds, ascending.
  std::vector<float> times;
  /// A vector (w unused) or a quaternion for each time. Cubic keys have three: the slope on
  /// arriving, the value and the slope on leaving.
  std::vector<Vec4> values;

  /// Holds the ends.
  Vec4 Evaluate(float time) const;
};

/// Calls an operation, on whichever component of the animated root has it, as play passes `time`.
struct AnimationEvent {
  float time = 0.0f;
  std::string operation;
  /// Null, one value or a list of values.
  Json arguments;

  VP_DESCRIBED(AnimationEvent);
};

/// Movement and field changes over time, for a hierarchy of objects that it knows by their names.
/// Finish a clip before it is first played: a player looks up its targets only once.
class AnimationClip final : public Asset {
 public:
  AnimationClip();
  ~AnimationClip() override;

  /// Seconds: as set, or else up to the last key or event.
  float GetLength() const { return length > 0.0f ? length : keyedLength; }
  bool IsLooping() const { return loop; }
  void SetLooping(bool looping) { loop = looping; }

  /// Throws when no such class or field exists.
  void AddCurve(AnimationCurve curve);
  /// Throws when the keys are empty, out of order, not finite, or too few for their times.
  void AddKeys(TransformKeys newKeys);
  void AddEvent(AnimationEvent event);

  const std::vector<AnimationCurve>& GetCurves() const { return curves; }
  const std::vector<TransformKeys>& GetKeys() const { return keys; }
  /// In order of time.
  const std::vector<AnimationEvent>& GetEvents() const { return events; }

  /// The place in the clip after `time` seconds of play: wrapped if it loops, else held at the
  /// ends.
  float WrapTime(double time) const;

  /// Poses a hierarchy without an animator, and raises no events. Times beyond the ends hold them,
  /// even in a looping clip.
  void SampleOn(SceneObject& root, float time);

  /// Works only once, so that an asset of the same file that needs the length may call it early.
  void WhenLoaded() override;

 private:
  VP_DESCRIBED(AnimationClip);

  float length = 0.0f;
  bool loop = false;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;
  /// Another clip, usually a model's, whose keys, curves and events this one starts from.
  Ref<AnimationClip> source;

  std::vector<TransformKeys> keys;
  float keyedLength = 0.0f;
  bool hasLoaded = false;
  std::vector<std::shared_ptr<AnimationRig>> sampledRigs;  // one for each root given to SampleOn
};

}  // namespace vp
