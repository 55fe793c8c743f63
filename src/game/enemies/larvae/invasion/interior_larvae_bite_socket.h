#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "game/render/particles/particle_types.h"

namespace vp {

class Collider;
class EnemyLarvaeBrain;
class ParticleFXInstance;
class RigidBody;
class SphereCollider;
class VPRoom;

/// A place of the interior where an invader can leap on and gnaw at the mech during a lockdown. One
/// larva at a time reserves it; while that larva hangs on, the socket plays its particles.
class InteriorLarvaeBiteSocket final : public Component {
 public:
  /// Its position and forward direction give the point a larva leaps from.
  Ref<Transform> forwardLocator;
  /// What the larva must land on.
  Ref<SphereCollider> detectorCol;
  /// What the larva hangs on to.
  Ref<RigidBody> rb;
  std::vector<ParticleTypes> attachParticleLayers;

  /// Without checking: the biting task only reserves a free one.
  void Reserve(Ref<EnemyLarvaeBrain> brain) { ownerLarvae = brain; }
  void MarkOwnerAttached();
  /// Only for its owner: frees the socket and lets go.
  void ClearReservation(Ref<EnemyLarvaeBrain> brain);
  void DetachOwner();

  /// The interior room it stands in, found at start.
  Ref<VPRoom> GetRoom() const { return room; }
  Ref<EnemyLarvaeBrain> GetOwnerLarvae() const { return ownerLarvae; }
  bool IsOwnerAttached() const { return isOwnerAttached; }

 private:
  VP_DESCRIBED(InteriorLarvaeBiteSocket);

  void WhenStarted() override;

  Ref<VPRoom> room;
  Ref<EnemyLarvaeBrain> ownerLarvae;
  bool isOwnerAttached = false;
  std::vector<std::shared_ptr<ParticleFXInstance>> playingParticles;
};

}  // namespace vp
