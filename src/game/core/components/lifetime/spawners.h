#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

// Small components that bring objects into play.

namespace vp {

class RigidBody;
class VPObject;

/// Lays out a fresh set of balls when its spot has been found empty four times running.
class BallSpawner final : public Component {
 public:
  /// Takes balls that are neither in the mech nor in flight; slots for which none is found stay
  /// empty.
  void Respawn();

 private:
  VP_DESCRIBED(BallSpawner);

  void WhenStarted() override;
  void EveryFrame() override;

  bool IsSpotOccupied();
  Ref<VPObject> FindFreeBall();

  std::vector<Ref<VPObject>> ballPool;
  std::vector<Ref<VPObject>> currBalls;  // where content puts these, the slots are
  float refreshRate = 10.0f;             // seconds between checks

  std::vector<Vec3> startPos;
  bool occupied = true;            // found by the last check
  float t = 0.0f;                  // seconds since the last check
  int c = 0;                       // checks in a row that found the spot empty
  std::vector<Ref<Collider>> hit;  // what the last check found
  size_t j = 0;                    // the pool cursor, kept from one layout to the next
  size_t ballsTried = 0;
};

/// Shows one of several variants, never the same twice running.
class RandomActiveObject final : public Component {
 public:
  void Randomize();

 private:
  VP_DESCRIBED(RandomActiveObject);

  void WhenWoken() override;
  void WhenEnabled() override;

  bool _onAwake = false;
  bool _onEnable = true;
  std::vector<Ref<SceneObject>> _objs;
  int _lastIndex = -1;
};

/// Holds bodies still until it is told to let them fall.
class ObjectDrop final : public Component {
 public:
  void DropObjects() { SetHeld(false); }

 private:
  VP_DESCRIBED(ObjectDrop);

  void WhenWoken() override { SetHeld(true); }
  void SetHeld(bool held);

  std::vector<Ref<RigidBody>> objectsToDrop;
};

}  // namespace vp
