#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class AcolyteController;
class AcolyteNPC;
class EnvironmentProperties;
class LeadAcolyteEncounterSequence;
class Light;
class SpotLightLookAt;
class VPAudioEvent;
class VPCustomDialogueActionHandle;

/// Turns its object, yaw only, toward the mech for a while.
class VennPopAngLookAt final : public Component {
 public:
  void LookAtPlayerNow();

  float timeToLookAtPlayer = 600.0f;  // seconds
  float speedTurn = 0.8f;

 private:
  VP_DESCRIBED(VennPopAngLookAt);

  void WhenStarted() override { LookAtPlayerNow(); }
  Routine C_Face();

  RoutineHandle _faceRoutine;
};

/// Angelica reads her messages from the social app in the cave: a panel grows before her and her
/// notifications pop up one by one on her lines. Then the quest moves on, the light turns to the
/// exit, and she nags until the mech leaves.
class VennpopSequenceAngelica final : public VPSequenceBigCoroutine {
 public:
  static const VPCustomDialogueActionHandle cda_AngelicaMessage;
  static const VPCustomDialogueActionHandle cda_AngelicaMoveTowards;
  static const VPCustomDialogueActionHandle cda_StompAngelica;

  static constexpr float kPanelSeconds = 1.0f;

  void HasLeftCave() { mechLeft = true; }
  void SpotLightLookAt(Ref<Transform> whoLook);
  void MessagePopUp();
  void AngelicaMove(const VPDialogueAction& action);
  void StompNow();
  void CleanUpSequence() override;

  int GetPopCounter() const { return popCounter; }

  Ref<VPConversationBeatData> vennPopBeat;
  Ref<AcolyteNPC> angelicaNPC;
  Ref<AcolyteController> angelicaController;
  Ref<LeadAcolyteEncounterSequence> leadSequenceRef;
  Ref<SceneObject> uiObject;
  std::vector<Ref<SceneObject>> angelicasNotifications;
  Ref<VPAudioEvent> popAudio;
  Ref<vp::SpotLightLookAt> lightForSpeaker;
  Ref<Light> pointExitLight;
  Ref<Light> vLB;
  Ref<SceneObject> DoorTrigger;
  Ref<EnvironmentProperties> environmentProperties;
  Ref<EnvironmentProperties> areaProperties;
  Color lightColor;
  Ref<Transform> goalAngelica;
  Ref<SceneObject> leavingTrigger;
  Ref<VPBarkContainer> notLeftYetBark;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(VennpopSequenceAngelica);

  void WhenStarted() override;
  Routine ScaleUpUIVenn(float moveTime, float speedScale, Ref<SceneObject> ui);
  Routine ScaleDown(float moveTime, float speedScale, Ref<SceneObject> ui);
  Routine C_LightTween(Ref<Light> light, float from, float to, float seconds);

  int popCounter = 0;
  bool _IsVennPopOut = false;
  bool mechLeft = false;
};

}  // namespace vp
