#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/physics/collision.h"
#include "engine/scene/component.h"

namespace vp {

class EnvironmentProperties;
class LineRenderer;
class Renderer;
class VPAudioEvent;

/// One beam of the fan.
struct ScanLines {
  Ref<LineRenderer> line;
  float angleOffset = 0.0f;  // degrees
  float speed = 0.0f;        // degrees a second of the sweep
  float angle = 0.0f;        // degrees: the beam's present yaw
};

/// A fan of thin beams that sweep from an emitter, for something that scans. A beam on the data
/// body flashes a card before the player's face and flushes the cabin light; a beam on the scan
/// target flashes that object's materials.
class RazozeScanLines final : public Component {
 public:
  /// Beam length where nothing is hit; animated by the headset's eye.
  float maxLineLength = 10.0f;
  /// The beams are drawn through the mech interior's space.
  bool interiorLines = false;

  void SetScanTarget(Ref<Transform> target, bool isPlayer);
  void SetRazozeBase(Ref<Transform> base) { razozeBase = base; }
  /// Collapses every beam onto the emitter.
  void HardResetLines();
  /// Ends a flash under way and takes the cabin light back.
  void Reset();
  void InitScanLines();
  const std::vector<ScanLines>& GetScanLines() const { return scanLines; }

 private:
  VP_DESCRIBED(RazozeScanLines);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void AfterFrame() override;
  Vec3 ToDrawn(Vec3 point) const;
  float GetRayDistance(Vec3 origin, Vec3 direction);
  Routine C_Flash();
  Routine C_FlashScan();
  void ApplyLightingFlush(EnvironmentProperties& inside, EnvironmentProperties& outside);
  void RemoveLightingFlush();

  std::vector<Ref<LineRenderer>> lineRendererPool;
  float angleClamp = 25.0f;  // degrees either way
  float baseLineWidth = 1.0f;
  std::vector<ScanLines> scanLines;
  Ref<Transform> razozeBase;
  bool selfScan = true;
  Ref<Transform> glowCard;  // optional
  float glowCardDist = 0.5f;
  float glowCardFlashTime = 0.1f;  // seconds
  Color hitEnvColor = Color::White();
  Color hitEnvShadowColor = Color::White();
  float envLerpT = 0.0f;
  bool addedPostProcessToStack = false;
  Ref<VPAudioEvent> scanSFX;  // optional
  bool inited = false;
  bool scanInPlace = false;
  float scanDegree = 0.0f;
  Ref<Transform> scanTarget;
  bool targetIsPlayer = false;
  std::vector<Ref<Renderer>> scanTargetMats;
  RoutineHandle flashRoutine;
  RoutineHandle flashScanRoutine;
  RayHit beamHit;
};

}  // namespace vp
