#pragma once

#include "engine/scene/component.h"

namespace vp {

class SonarScannable;
class TimelinePlayer;
class VPNpc;
class VPSpawnPoint;

/// The stretch of the trench where Vuzi's bush and the board mech wait. The trench's story turns it
/// on.
class TrenchBushSegmentController final : public Component {
 public:
  void EnableSegment();
  void FirstLoopComplete() { _isFirstLoopComplete = true; }
  /// Until the first loop is complete, the kill-bush timeline starts over.
  void BeginingLoop();
  void EndLoop();

 private:
  VP_DESCRIBED(TrenchBushSegmentController);

  void WhenWoken() override;

  Ref<SceneObject> bush;
  Ref<SceneObject> zavod;
  Ref<SonarScannable> scannable;
  Ref<SceneObject> EnvironmentAreaRoot;  // optional
  Ref<SceneObject> PostEnableGeoRoot;    // optional
  Ref<SceneObject> boardMech;
  Ref<SceneObject> insideTrigger;
  Ref<SceneObject> nearBushTrigger;
  Ref<TimelinePlayer> directorKillBush;
  Ref<VPSpawnPoint> spawnInPoint;
  bool active = false;
  bool _isFirstLoopComplete = false;
};

/// The stretch of the trench where Rezovudov is found.
class TrenchRezovudovSegmentController final : public Component {
 public:
  void EnableSegment();
  void DisableSegment();

 private:
  VP_DESCRIBED(TrenchRezovudovSegmentController);

  void WhenWoken() override { DisableSegment(); }

  Ref<VPNpc> rezovudov;
  Ref<SonarScannable> scannable;
  Ref<SceneObject> EnvironmentAreaRoot;  // optional
  Ref<SceneObject> PostEnableGeoRoot;    // optional
  Ref<SceneObject> insideTrigger;
};

/// The stretch of the trench where Zodida is found.
class TrenchZodidaSegmentController final : public Component {
 public:
  void EnableZodida();
  void DisableZodida();
  Ref<VPNpc> GetZodida() const { return zodida; }
  Ref<SonarScannable> GetScannable() const { return scannable; }

 private:
  VP_DESCRIBED(TrenchZodidaSegmentController);

  void WhenWoken() override { DisableZodida(); }

  Ref<VPNpc> zodida;
  Ref<SonarScannable> scannable;
  Ref<SceneObject> EnvironmentAreaRoot;  // optional
  Ref<SceneObject> PostEnableGeoRoot;    // optional
  Ref<SceneObject> tileTrigger;
};

}  // namespace vp
