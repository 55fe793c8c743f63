#pragma once

#include <vector>

#include "game/chapters/redlight/compound/rld_zodida_compound_sequence.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class BouncersManager;
class LerpingColors;
class MechSzaduzo;
class NpcVoicePassthrough;
class RatVent;
class RLDTubeEntrance;
class RestrictionController;
class RoroRat;
class ShopVacTool;
class VPBarkContainer;
class VPConversationBeatData;
class VPMusicEvent;
class VPNpc;
class VPObject;
class ZodidaBrush;
class ZodidaControllerCompound;
class ZodidaGooSpawner;

/// The first meeting with Zodida in her goo tub: a chain of conversations while the player may
/// scrub, splash, blow on or punch her, her whispered answers, Zozivo's comments from a vent, and
/// at the end the way out through the tube.
class MeetingZodidaSequence final : public RLDZodidaCompoundSequence {
 public:
  struct ZodidaConvo {
    Ref<VPConversationBeatData> Conversation;
    /// Whispers may play while this one is the active conversation.
    bool CanAsmr = false;

    VP_DESCRIBED(ZodidaConvo);
  };

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  /// Lifts all that the meeting put on the mech and the tub, whether it finished or was cut short;
  /// a cut-short meeting can start again.
  void CleanUpSequence() override;
  void AbortSequence() override;

  // The dialogue actions' handlers.
  void TaserNow();
  void Giveloofa();
  void HandleFannyOnOff(bool on);
  void ZozivoStartsBark(float secondsInVent);

  // Zodida's and the brush's reactions.
  void VacBlowing(ShopVacTool& tool, float distance);
  void WasHitWithObj(VPObject& object);
  void WasPunchedByPlugGun();
  void ScrubGrabbed();
  void ScrubDropped() {}

  /// Whispers only while a conversation that allows them plays, when no one is speaking.
  void TryPlayAsmrBark(const BarkInstancePtr& instance, float chance);
  void TryPlayAsmrBark(int state);

  const ZodidaConvo* ActiveZodidaConvo() const { return _activeZodidaConvo; }
  const std::vector<Ref<RatVent>>& HangoutVents() const { return _hangoutVents; }

  Event<> OnCompleteSequence;

 protected:
  void OnInitalized() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(MeetingZodidaSequence);

  void SetupRat();
  void RegisterSubscriptions();
  void SubcribeListeners();
  void UnSubscribeListeners();
  void SetRestricted(bool restricted);
  void SetTubeLocked(bool locked);
  Routine ZozivoSaysBark(float secondsInVent);
  Routine Converse(Ref<VPConversationBeatData> conversation);
  Routine C_ScrubRoutine();
  Routine MoveScrub(float seconds);
  Routine MovePlayerNow(float seconds);

  Ref<RLDTubeEntrance> _tubeEntrance;
  Ref<BouncersManager> _bouncersManager;
  Ref<NpcVoicePassthrough> _zodidaNpcPassthrough;
  Ref<VPNpc> asmrZodida;
  Ref<VPMusicEvent> musicZodida;
  std::vector<VPRestrictableAbility> _abilities;
  Ref<RestrictionController> restrictions;
  Ref<ZodidaControllerCompound> zodidaController;
  Ref<ZodidaBrush> zodidaBrush;
  Ref<ZodidaGooSpawner> zodidaGooSpawner;
  Ref<LerpingColors> roomColor;
  Ref<VPAudioEvent> splash;
  Ref<VPConversationBeatData> welcomeZodida;
  std::vector<ZodidaConvo> _zodidaConvos;
  std::vector<Ref<VPBarkContainer>> _barksScrub;
  BarkInstancePtr _onHitBark;
  BarkInstancePtr _onBlowingZodida;
  float scrubbingBarkAfterSeconds = 3.0f;
  float timerBlow = 5.0f;  // seconds of blowing between two whispers
  Ref<Transform> szaduzoTube;
  Ref<Transform> loofaGoal;
  std::vector<Ref<MechSzaduzo>> szaduzos;
  Ref<SceneObject> postMeetingBarkTriggers;
  Ref<SceneObject> fannyPackHologram;

  Ref<VPNpc> zodidaBath;
  const ZodidaConvo* _activeZodidaConvo = nullptr;
  std::vector<BarkInstancePtr> scrubBarkInstances;
  DialogueInstancePtr currentDialogueInstance;
  BeatInstancePtr activeConversation;
  float blowCounter = 0.0f;
  float timer = 0.0f;
  int lastScrubState = 3;
  bool _grabbedBrushFirstTime = false;
  RoutineHandle movingBrush;
  RoutineHandle scrubRoutine;
  RoutineHandle moveRoutine;
  Ref<Transform> _mechMotionRoot;
  Ref<RoroRat> _roroRat;
  std::vector<Ref<RatVent>> _hangoutVents;
  Ref<RatVent> _currentVent;
};

}  // namespace vp
