#pragma once

#include <functional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"

namespace vp {

class AudioClip;
class AudioSourceLoudness;
class AutoMechMovementController;
class DrawElectricity;
class Material;
class MeshRenderer;
class VPAudioEvent;

namespace VPAudio {
class VPAudioEmitter;
}

/// The mech's one big eye: its colour, shake, gaze and dilation, the arcs on its rim, and its beam.
class MechIris final : public Component {
 public:
  struct ElectricityJump {
    Ref<DrawElectricity> drawer;
    float time = 0.0f;  ///< Of its next jump.

    VP_DESCRIBED(ElectricityJump);
  };

  /// Degrees; only x, the yaw, is shown.
  Vec2 targetLookAngles;

  /// Refuses a colour that is not a number.
  void SetIrisColor(Color color);
  /// Degrees, up to the iris's own limit.
  void SetIrisShake(float magnitude);
  void SetIrisLookAngles(Vec2 dir) { targetLookAngles = dir; }
  void ResetIris();

  /// Both are smaller with reduced motion.
  float GetMinDilateScale() const;
  float GetMaxDilateScale() const;

  /// Pulses with the emitter's sound until that ends.
  void StartRoommateTalk(VPAudio::VPAudioEmitter& emitter);
  void StopRoommateTalk();

  void SetElectricityActive(bool active) { laserElectricity = active; }
  void InitElectricityJumpers();
  void ElectricityToCenter();

  /// Turns the mech to the point and fires for `lazerTime` seconds; `onLaserOut` runs as the beam
  /// arrives. The mech stays under exterior control until the caller ends that.
  RoutineHandle LazerTarget(Vec3 targetPoint, float lazerTime,
                            std::function<void()> onLaserOut = nullptr);

 private:
  VP_DESCRIBED(MechIris);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override { dgSubscriptions.UnsubscribeAll(); }

  void OnLazerTargetAction(const VPDialogueAction& action);
  void UpdateGaze();
  void UpdateDilation();
  void JumpRimArcs();
  Routine C_ElectricityToCenter();
  Routine C_LazerTarget(Vec3 targetPoint, float lazerTime, std::function<void()> onLaserOut);
  Routine C_ScaleBeam(Vec3 from, Vec3 to, float seconds);

  Color defaultIrisColor;
  Ref<MeshRenderer> irisMesh;
  float maxShakeAngle = 3.0f;
  std::vector<Ref<Transform>> electricityStaticPoints;  // around the rim
  std::vector<ElectricityJump> electricityJumpers;      // from rim point to rim point
  std::vector<ElectricityJump> electricityStarters;     // to the centre
  Ref<AudioSourceLoudness> roroVoiceLoudness;
  Ref<AudioSourceLoudness> roommateTalkLoudness;
  Ref<VPAudioEvent> lazerSfx;
  Ref<AutoMechMovementController> lazerMovementController;
  Ref<SceneObject> lazerMesh;  // stretches along its z axis
  Color lazerColor = Color::FromBytes(0, 128, 128);
  float lazerScaleMod = 1.0f;
  Vec3 lazerOffset{0.0f, -0.5f, 0.0f};
  Color targetColor;

  Color currentColor;
  float _maxDilateScale = 0.0f;
  float _minDilateScale = 0.0f;
  Vec2 baseMinMaxScale;
  Vec2 currentLookAngles;
  Vec2 nextLookAngles;
  float shakeMag = 0.0f;
  float shakeDir = 1.0f;
  float timeOfNextShake = 0.0f;
  RoutineHandle electricityToCenterRoutine;
  Ref<Material> irisMatInst;
  DgActionSubscriptionGroup dgSubscriptions;
  bool laserElectricity = false;
  bool roommateTalking = false;
  Ref<VPAudio::VPAudioEmitter> cachedRoommateEmitter;
  Ref<AudioClip> cachedClip;
};

}  // namespace vp
