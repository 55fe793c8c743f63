#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Collider;
class IceCream;
class IceCreamCone;
class DerudSpaBrain;
class VPAudioEvent;
class VPObject;
class VPRoom;

/// The cart's scoop machine: it drops the vacuumable scoops, then those the vacuum may not take,
/// one a second, and afterwards only drops again those that melted.
class IceCreamMachine final : public Component {
 public:
  enum class Flavour { vanilla = 0, chocolate = 1, strawberry = 2 };

  bool randomizeFlavour = false;
  Flavour flavour = Flavour::vanilla;
  int maxScoops = 10;
  int nonVacuumableScoops = 5;

  /// Makes one scoop at the emit point.
  void SpawnIceCream(bool isVacuumable);
  /// Drops a scoop that melted again, with its flavour.
  void Respawn(IceCream& scoop);
  /// Those it has made, in the order it made them.
  const std::vector<Ref<IceCream>>& GetScoops() const { return madeScoops; }

 private:
  VP_DESCRIBED(IceCreamMachine);

  void WhenStarted() override;
  Routine C_SpawnScoops();
  void Push(IceCream& scoop) const;

  Ref<VPObject> iceCreamPrefab;
  Ref<Transform> iceCreamObjectRoot;
  Ref<Transform> emitPoint;
  float emitForce = 0.0f;  // newtons, downwards
  Ref<VPRoom> machineRoom;
  std::vector<Ref<IceCream>> madeScoops;
  RoutineHandle spawnRoutine;

  // Kept for the content; the machine does not read them.
  float CheckForResetTimer = 15.0f;
  float CheckForScoopsRadius = 1.0f;
  float checkScoopsTimer = 0.0f;
  float spawnInterval = 1.0f;
  Ref<VPAudioEvent> emitSFX;
  std::vector<Ref<Collider>> sphereCastCheck = std::vector<Ref<Collider>>(20);
};
VP_ENUM(IceCreamMachine::Flavour, vanilla, chocolate, strawberry);

/// A stack of cones of which only the front one can be taken. The holder slides down as cones are
/// taken, and an abandoned empty cone can be called back when the stack is empty.
class ConeDispenser final : public Component {
 public:
  /// How long a cone must lie untouched before it is called back.
  static constexpr float k_recallDelay = 1.5f;  // seconds

  /// Front first.
  std::vector<Ref<IceCreamCone>> cones;
  std::vector<Ref<IceCreamCone>> grabbedCones;
  bool respawnAtZeroCones = false;

  /// Locks every cone into the stack and frees the front one.
  void InitCones();
  /// Listens to every stacked cone being grabbed.
  void OnConeGrabbed();

 private:
  VP_DESCRIBED(ConeDispenser);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<Transform> dispenserPoint;
  float moveDistance = 0.0f;  // metres per cone taken
  Ref<Transform> coneRespawnPoint;
  Vec3 initialDispenserPoint;
  Vec3 initialConeZeroPoint;
  bool firstInit = true;
  RoutineHandle slideRoutine;
};

/// A trigger volume by Derud's locker that notices scoops and does nothing with them.
class IceCreamDetector final : public Component {
 private:
  VP_DESCRIBED(IceCreamDetector);

  void WhenTriggerEntered(Collider& other) override;

  Ref<DerudSpaBrain> derud;
};

}  // namespace vp
