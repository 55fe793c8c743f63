#pragma once

#include "engine/scene/component.h"
#include "game/npc/npc_identity.h"

namespace vp {

/// Names the transform that a moment acts on. A bare provider names its own object.
class TransformProvider : public Component {
 public:
  /// Not to be confused with `GetTransform`, which is always the provider's own.
  virtual Ref<Transform> ProvideTransform() { return GetTransform(); }

 private:
  VP_DESCRIBED(TransformProvider);
};

/// A transform that content names; it may be empty.
class InspectorReferenceTransformProvider final : public TransformProvider {
 public:
  Ref<Transform> ProvideTransform() override { return _transform; }

 private:
  VP_DESCRIBED(InspectorReferenceTransformProvider);

  Ref<Transform> _transform;
};

/// A part of the player, or without one the provider's own transform.
class PlayerTransformProvider final : public TransformProvider {
 public:
  enum class PlayerTarget { LeftHand, RightHand, Head, Root };

  Ref<Transform> ProvideTransform() override;
  static bool GetHand(bool leftHand, Ref<Transform>& handTransform);

 private:
  VP_DESCRIBED(PlayerTransformProvider);

  PlayerTarget _playerTarget = PlayerTarget::LeftHand;
};
VP_ENUM(PlayerTransformProvider::PlayerTarget, LeftHand, RightHand, Head, Root);

/// A character, or without it the provider's own transform.
class NpcTransformProvider final : public TransformProvider {
 public:
  Ref<Transform> ProvideTransform() override;

 private:
  VP_DESCRIBED(NpcTransformProvider);

  NpcIdentity _identity = NpcIdentity::Unassigned;
};

/// Another of its transforms at every call; empty when it has none.
class MultiTransformProvider final : public TransformProvider {
 public:
  Ref<Transform> ProvideTransform() override;

 private:
  VP_DESCRIBED(MultiTransformProvider);

  bool _randomOrder = true;
  bool _useEachFirst = true;  // none comes twice before all have come once
  std::vector<Ref<Transform>> _transforms;

  std::vector<Ref<Transform>> _unusedTransforms;
  int _mostRecentIndex = -1;
};

}  // namespace vp
