#pragma once

#include <optional>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/core/pooling/multi_object_pool.h"

namespace vp {

class Collider;
class ParticleSystem;
class VPAudioEvent;
class VPObject;
class VPParticleEmitter;

/// The boiler room's furnace: whatever glitchable object falls into its mouth burns, with smoke,
/// a sound and one of its fires flaring up.
class FurnaceController final : public Component {
 public:
  struct ParticleObj {
    Ref<Transform> Root;
    Vec3 StartingScale;
    bool IsInRoutine = false;
  };

  void Initialize();
  void CleanUp();
  /// A fire other than the last one flares, unless it is flaring already.
  void FlareUp();

  int GetLastFire() const { return _lastParticleObj; }
  bool IsFlaring(int fire) const;

  Ref<Collider> _burnAreaBounds;
  Curve _flareUpCurve;
  float _flareUpDuration = 0.5f;
  std::vector<Ref<ParticleSystem>> _fireParticles;
  Ref<VPParticleEmitter> _smokeEvent;
  Ref<VPAudioEvent> _catchFireSfx;
  Event<> OnObjBurned;

 private:
  VP_DESCRIBED(FurnaceController);

  void WhenWoken() override { Initialize(); }
  void OnBurnAreaEnter(Collider& other);
  Routine C_FlareUp(size_t fire);

  std::vector<ParticleObj> _particleObjs;
  int _lastParticleObj = -1;
};

/// Carries what lies on the belt along its direction; a held object is pushed instead.
class ConveyorBeltController final : public Component {
 public:
  void Initialize();
  void CleanUp() {}

  const std::vector<Ref<VPObject>>& GetAffectedObjects() const { return _affectedObjs; }

  Ref<Collider> _moveAreaBounds;
  Vec3 _localMoveDirection{0.0f, 0.0f, 1.0f};
  float _movementSpeed = 1.0f;

 private:
  VP_DESCRIBED(ConveyorBeltController);

  void WhenWoken() override { Initialize(); }
  void EveryFrame() override;
  void OnMoveAreaEnter(Collider& other);
  void OnMoveAreaExit(Collider& other);

  std::vector<Ref<VPObject>> _affectedObjs;
};

/// Drops a copy of one of its objects at the belt's head every few seconds.
class ConveyorSpawner final : public Component {
 public:
  void Initialize();
  void StopSpawning() { _shouldSpawn = false; }
  void CleanUp() {}

  bool IsSpawning() const { return _shouldSpawn; }

  Vec2 _spawnRange{3.0f, 5.0f};
  std::vector<Ref<VPObject>> _spawnObjects;

 private:
  VP_DESCRIBED(ConveyorSpawner);

  void WhenWoken() override { Initialize(); }
  void EveryFrame() override;

  std::optional<Vennport::ObjectPooling::MultiObjectPool<VPObject>> _objPool;
  bool _shouldSpawn = false;
  int _previousResult = -1;
  float _timer = 3.0f;
};

/// A steam vent that puffs on and off for random times.
class BoilerRoomSteam final : public Component {
 public:
  void ToggleState();
  bool IsActive() const { return _isActive; }

  Ref<ParticleSystem> _particleSystem;
  Vec2 _activeRange{3.0f, 5.0f};
  Vec2 _inactiveRange{3.0f, 5.0f};
  Ref<VPAudioEvent> _onShowEvent;
  float _startActiveChange = 0.5f;

 private:
  VP_DESCRIBED(BoilerRoomSteam);

  void WhenEnabled() override;
  void EveryFrame() override;

  float _timer = 0.0f;
  bool _isActive = false;
};

}  // namespace vp
