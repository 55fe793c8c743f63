#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Renderer;
class RigidBody;
class VPObject;

/// A body that shatters once, when it is hit or squeezed hard enough. Its shards fly off, and what
/// is left of it freezes in place.
class Breakable final : public Component {
 public:
  bool IsBroken() const { return _broken; }
  /// `frac` is the share by which it is squeezed.
  void OnCompression(float frac);
  void Break(const Collision& collision);
  /// `crushForce` stands in for the speed of an impact.
  void CompressionBreak(float crushForce);

 private:
  VP_DESCRIBED(Breakable);

  void WhenEnabled() override;
  void WhenCollisionEntered(const Collision& collision) override;
  void FreeShard(RigidBody& shard, Vec3 velocity, Vec3 spin);
  void BecomeBroken(float impactSpeed);

  float _smashVelocityThreshold = 10.0f;  // metres a second
  float _smashCompressionThreshold = 0.8f;
  std::vector<Ref<RigidBody>> _shards;  // inactive until the break
  std::vector<Ref<Renderer>> _renderers;
  std::vector<Ref<Renderer>> _brokenRenderers;
  std::vector<Ref<Collider>> _wholeColliders;
  std::vector<Ref<Collider>> _brokenColliders;

  int _particleLayer = -1;
  Ref<RigidBody> _rb;
  Ref<VPObject> _objectBase;
  bool _broken = false;
};

}  // namespace vp
