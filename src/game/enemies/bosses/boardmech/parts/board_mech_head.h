#pragma once

#include <array>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"

namespace vp {

class AudioSourceLoudness;
class Collider;
class Light;
class LightBeamRenderer;
class Material;
class MechCollisionTrigger;
class ObjectTrigger;
class PunchOutlet;
class Renderer;
class VPAudioEvent;
class VPNpc;
namespace VPAudio {
class VPAudioEmitter;
}

/// The boss's head: its mood in the eye and spotlight, the spotlight's cone that is its field of
/// view, which of its surfaces the player may teleport onto, and the way in at the end of the
/// fight: a slider that rises when the mech comes close, a door that opens when the player twists
/// the glove in the entrance outlet, and a detector that tells when the player is inside.
class BoardMechHead final : public Component {
 public:
  static constexpr int kEmotionCount = static_cast<int>(BoardMechBossBrain::Emotion::COUNT);
  /// Below this the cone is too narrow to show.
  static constexpr float kHiddenSpotAngle = 1.01f;

  /// Its twist opens the door.
  Ref<PunchOutlet> entrancePlugKey;
  Ref<Transform> entrancePlugSlider;
  Ref<MechCollisionTrigger> entrancePlugDetector;
  Ref<MechCollisionTrigger> skylightFallDetector;
  /// Around the whole head.
  Ref<ObjectTrigger> entireHeadTrigger;
  Ref<Transform> doorRoot;
  Ref<Light> doorIndicatorLight;
  Ref<Transform> openDoorLightshaft;
  /// Its twist starts the victory.
  Ref<PunchOutlet> mainframePlugKey;
  Ref<Transform> spotlightRoot;
  /// Closes the head until entry is enabled.
  Ref<Collider> headVolumeBlocker;
  Ref<MechCollisionTrigger> playerEnterHeadDetector;
  Ref<VPNpc> zaduvaTemple;
  Ref<SceneObject> zaduvaAsh;
  Ref<Transform> skylightFallStartPos;
  Ref<Transform> skylightFallLandingPos;
  /// Measures the hacked song.
  Ref<AudioSourceLoudness> loudness;
  Ref<Renderer> hackLoudnessAffectedRenderer;
  Ref<VPAudioEvent> sfx_doorOpen;
  /// Shown when the door opens.
  Ref<Transform> zaduvaConfrontationEnableParent;
  /// Metres that the slider rises.
  float plugSliderOpenYDelta = 1.0f;
  Ref<Renderer> eyeRenderer;
  Ref<Light> spotlight;
  Ref<LightBeamRenderer> spotlightBeam;
  /// By emotion.
  std::array<Color, kEmotionCount> emotionEyeColors{};
  float spotAngleSweeping = 30.0f;
  float spotAngleFocused = 5.0f;
  Color hackLoudnessFlashColor;

  bool isSpotlightEnabled = false;
  bool hasActivatedElevator = false;

  bool IsEntranceSliderOpen() const { return isEntranceSliderOpen; }
  bool IsDoorOpen() const { return isDoorOpen; }
  bool HasPlayerEntered() const { return hasPlayerEntered; }
  float GetTargetSpotAngle() const { return targetSpotAngle; }
  /// The spotlight's angle now, in degrees: the boss's field of view.
  float visibilityAngle() const;

  void SetEyeFocused(bool isFocused);
  void SetEyeEmotion(BoardMechBossBrain::Emotion state);
  void SetSpotlightEnabled(bool enabled) { isSpotlightEnabled = enabled; }
  /// Starts on and toggles ever faster for 2 s, then stays on.
  RoutineHandle FlickerSpotlightOn();
  /// Whether the player may teleport onto the head's solid surfaces.
  void SetHeadClimbable(bool shouldBeClimbable);
  /// Opens the way in: the blocker goes, and the slider and door answer the mech and the plug.
  void EnablePlayerEntry();
  RoutineHandle RunHackedSpeakerEffect(Ref<VPAudio::VPAudioEmitter> emitter);
  /// Flashes the hacked renderer with the loudness of what the emitter plays.
  Routine C_RunHackedSpeakerEffect(Ref<VPAudio::VPAudioEmitter> emitter);

 private:
  VP_DESCRIBED(BoardMechHead);

  void WhenWoken() override;
  void EveryFrame() override;
  void SetEntranceSliderOpen();
  void OpenEntranceDoor();
  void MarkPlayerEntered() { hasPlayerEntered = true; }
  Routine C_FlickerSpotlightOn();
  Routine C_OpenDoor();

  bool isEntranceSliderOpen = false;
  bool isDoorOpen = false;
  bool hasPlayerEntered = false;
  float targetSpotAngle = 0.0f;
  std::vector<Ref<Collider>> allColliders;
  Ref<Material> eyeRendererInstance;
};

}  // namespace vp
