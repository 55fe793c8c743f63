#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class EnvironmentProperties;
class FireFlicker;
class Light;
class RoroEyeTalker;
class SimpleRotationTalker;
class SizeMediumLatteTalker;
class VPAudioEvent;

/// The board prison's looks: the pulsing alarm in the cell, the laser escape, the interrogation
/// pulse, the lights and talkers of the rooms, the hot-tub guests that sink, and the vents that
/// dent under Zozivo.
class ZozivoPrisonEffectsController final : public Component {
 public:
  Ref<Light> PrisonCellMainRoomLight;
  Ref<Light> PrisonCellLazerEscapeLight;
  Ref<SimpleRotationTalker> WYSIWYGTalker;
  Ref<SimpleRotationTalker> ChanelynTalker;
  Ref<SizeMediumLatteTalker> SMLTalker;
  Ref<RoroEyeTalker> RezovudovTalker;
  Ref<RoroEyeTalker> ZodidaTalker;
  std::vector<Ref<SceneObject>> HotTubNPCRoots;
  Ref<SceneObject> BoardHotTubParticles;
  Ref<EnvironmentProperties> PrisonCellEnviroProps;
  Ref<EnvironmentProperties> AlarmOnEnvironmentProperties;
  Ref<EnvironmentProperties> InterrogationPulseEnvironmentProperties;
  Ref<EnvironmentProperties> LazerEscapeEnvironmentProperties;
  /// Where the alarm's pulse is blended.
  Ref<EnvironmentProperties> CachedEnvironmentProperties;
  Ref<VPAudioEvent> SFX_AlarmSound;
  Ref<VPAudioEvent> SFX_VentDent;
  Ref<FireFlicker> InterrogationLightFlicker;

  void PostProcess(EnvironmentProperties& indoorProps, EnvironmentProperties& outdoorProps);
  void StartAlarm();
  void StopAlarm();
  void StartAlarmSound();
  void EnableLazerEscape();
  void DisableLazerEscape();
  void TurnOnMergeMachine();
  void TurnOffMergeMachine();
  void EnableConferenceRoomTalkers();
  void DisableConferenceRoomTalkers();
  void DentNextVent();
  /// The break room's guests go down into their tub, three metres in three seconds.
  Routine DoHotTubNpcSink();

  bool IsInAlarmState() const { return isInAlarmstate; }
  int GetCurrentVentIndex() const { return currentVentIndex; }

 private:
  VP_DESCRIBED(ZozivoPrisonEffectsController);

  void WhenWoken() override;

  void AddPostProcess();
  void RemovePostProcess();
  void SetConferenceRoomTalkersEnabled(bool enabled) const;

  Ref<EnvironmentProperties> localPropertiesPostProcess;
  bool isInAlarmstate = false;
  int currentVentIndex = 0;
};

}  // namespace vp
