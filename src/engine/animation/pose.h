#pragma once

#include <vector>

#include "engine/math/vector.h"

namespace vp {

class AnimationRig;

/// A value for each slot of an `AnimationRig`, with how far clips have covered that slot. What they
/// leave uncovered shows the rest pose, and cover beyond 1 is scaled back.
class Pose {
 public:
  struct Value {
    Vec4 weighted;  // the value times its cover
    float cover = 0.0f;
    bool isRotation = false;
  };

  /// Covers nothing. Allocates only when the rig has grown.
  void Clear(const AnimationRig& rig);

  void Add(size_t slot, Vec4 value, float weight, bool isRotation);
  /// Mixes in another pose of the same rig.
  void Add(const Pose& other, float weight);
  /// Lays another pose over this one, which it hides as far as it covers it.
  void Overlay(const Pose& layer, float weight);

  size_t GetSize() const { return values.size(); }
  const Value& operator[](size_t slot) const { return values[slot]; }

 private:
  std::vector<Value> values;
};

}  // namespace vp
