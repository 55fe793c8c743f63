#pragma once

#include <array>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class EnvironmentProperties;
class LineRenderer;
class MechArmHandle;
class MeshRenderer;
class MindMechArmLever;
class ParticleSystem;
class Renderer;
class VPAudioEvent;

/// The arm laser. Knocking the two arm handles together, face to face, fires a beam along the line
/// from the player's head to between them; it burns until they part.
class MechLazer final : public Component {
 public:
  bool IsFiring() const { return active; }
  /// Metres.
  float GetLength() const { return length; }

 private:
  VP_DESCRIBED(MechLazer);

  void WhenStarted() override;
  void EveryFrame() override;

  void OnHandleHit(Ref<MechArmHandle> handle, Ref<MechArmHandle> otherHandle);
  void ScoreAlignment();
  void StartFiring();
  void UpdateFiring();
  void Retract();
  /// What both ends of a shot switch: sound and effects, lines, the mech's hands and the pulleys.
  void SetFiring(bool firing);
  /// Aims, and burns what it hits. Answers the distance.
  float HitTest();
  void DarkenInterior(EnvironmentProperties& inside) const;

  void ShowBeam(Vec3 end);
  void ShowBeamEnd(Vec3 end);
  void SparkAtLevers(float misalignment);
  void DrawLeverLine(int index, float misalignment);

  Ref<Transform> lazerStartPoint;  // in the interior
  Ref<ParticleSystem> burnParticle, burnTrailParticles, sparkParticle;
  std::vector<Ref<ParticleSystem>> particleSystems;  // kept at the beam's end
  Ref<MeshRenderer> glowCard;
  Ref<VPAudioEvent> lazerSFX;
  Color lazerEnvColor;
  Ref<Renderer> LaserCapsule;  // stretches along its y axis
  std::vector<Ref<LineRenderer>> armHandleLines;
  float lazerSpeed = 100.0f;  // metres a second, both ways
  float maxLength = 40.0f;

  // Found when it starts.
  float defLazerXZScale = 0.0f;
  std::vector<std::array<Vec3, 8>> armHandleLinePoints;  // by line
  Ref<MindMechArmLever> leftArmLever, rightArmLever;
  Ref<MechArmHandle> leftArmHandle, rightArmHandle;
  Ref<Transform> leftArmCenterT, rightArmCenterT;

  bool active = false;
  Vec3 lazerOrigin, lazerDir;  // in the world
  float length = 0.0f;
  float timeSinceLazer = 0.0f;
  bool didHit = false;
  bool didHitVPObj = false;
  int lastScoredAlignmentFrame = 0;
  bool isAligned = false;
  float alignmentScore = 0.0f;  // 0..1
  float lastRandomEmitterSparkTime = 0.0f;
  float burnEmissionRate = 0.0f;
};

}  // namespace vp
