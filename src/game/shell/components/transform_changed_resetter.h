#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Clears transforms' changed flags at the end of the frame, so that all who test a flag in this
/// frame see it. It also counts how often each transform was despawned.
class TransformChangedResetter final : public Component {
 public:
  static void ResetTransform(Ref<Transform> t);
  /// Sets the flag, and takes back a reset that was asked for in this frame.
  static void ForceHasChanged(Ref<Transform> t);

  static void OnTransformDespawned(Ref<Transform> t);
  /// Whoever keeps a pooled object compares this to notice that it was despawned meanwhile.
  static int GetSpawnCount(Ref<Transform> t);

 private:
  VP_DESCRIBED(TransformChangedResetter);

  void WhenDisabled() override;
  Routine C_ResetAtEndOfFrame();

  bool isResetPending = false;
};

namespace TransformChangedResetterExtensions {

inline void ResetHasChanged(Ref<Transform> t) { TransformChangedResetter::ResetTransform(t); }
inline void ForceHasChanged(Ref<Transform> t) { TransformChangedResetter::ForceHasChanged(t); }
inline void OnDespawn(Ref<Transform> t) { TransformChangedResetter::OnTransformDespawned(t); }
inline int GetSpawnCount(Ref<Transform> t) { return TransformChangedResetter::GetSpawnCount(t); }

}  // namespace TransformChangedResetterExtensions
}  // namespace vp
