#pragma once

#include <vector>

#include "engine/math/color.h"
#include "game/chapters/plaza/razoze_sequence.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/render/pulses/player_speech.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class EnvironmentProperties;
class RazozeScanLines;
class RestrictionController;
class TimelinePlayer;
class TutorialPopup;
class VPAudioEvent;
class VPCustomDialogueActionHandle;

/// Razoze's first meeting with the player, in the gazebo after the upload. The player wakes in a
/// white fog, learns to speak, is scanned, learns to teleport out of the gazebo, and walks to the
/// holograms; the fog then clears and the free plaza begins.
class RazozeIntroSequence final : public RazozeSequence, public ISpeakListener {
 public:
  static const VPCustomDialogueActionHandle cda_StartScan;

  Ref<VPConversationBeatData> razozeIntroBeat;
  Ref<VPConversationBeatData> razozeScanBeat;
  Ref<VPConversationBeatData> razozeCallYouDrip;
  Ref<VPDialogueData> hello;
  /// Said after the maintenance message.
  Ref<VPDialogueData> message;
  /// One every `kSpeakReminderSeconds` while the player stays silent, then nothing more.
  std::vector<Ref<VPDialogueData>> speakReminders;
  std::vector<Ref<VPDialogueData>> moveReminders;  // kept for content; not said
  Ref<VPDialogueData> directorIntro;               // kept for content; not said
  /// Holds the player's moving, speaking and teleporting until each is taught.
  Ref<RestrictionController> restrict;
  Ref<Transform> gate;
  Ref<Transform> gateOpenPos;
  Ref<VPAudioEvent> gateOpenSound;
  Ref<VPAudioEvent> dingPreNotification;
  Ref<Transform> gazeboPlayerSpawn;
  Ref<TutorialPopup> speakTutorial;
  Ref<TutorialPopup> teleportTutorial;
  /// The gazebo's invisible walls, up until the teleport lesson.
  Ref<Transform> gazeboWallColliders;
  /// The hologram timeline that plays once the player comes close.
  Ref<TimelinePlayer> zavodDirector;
  float gooRadius = 0.5f;  // kept for content; not read
  Event<> OnIntroCompleted;
  /// The fog's near horizon colour when the plaza is loaded after the intro.
  Color endColorEnviroment;
  /// The plaza's fog set, which the intro animates in place.
  Ref<EnvironmentProperties> environmentFog;
  float MID_FOG_DIST = 0.0f;  // kept for content; not read
  Ref<RazozeScanLines> scanLines;

  // Run-time state.
  Ref<EnvironmentProperties> ogEPIntro;
  bool zavodHasFinished = false;
  bool closeToHolograms = false;
  bool playerSpoke = false;

  void StartOpeningGate();
  void StartScan();
  void ZavodEnded() { zavodHasFinished = true; }
  void CloseToHoloNow() { closeToHolograms = true; }
  /// Every ability but teleporting. Nothing asks it.
  bool IsPermitted(VPRestrictableAbility ability) const;

  Ref<Transform> GetListenerTransform() const override { return GetTransform(); }
  void OnPlayerSpeak(float delay) override;

  void CleanUpSequence() override;

 protected:
  void OnSequenceStarted() override;
  Routine Sequence() override;
  void WhenDestroyed() override;

 private:
  VP_DESCRIBED(RazozeIntroSequence);

  // The steps of the intro, in order.
  Routine C_Greet();
  Routine C_SpeakLesson();
  Routine C_Maintenance();
  Routine C_TeleportLesson();
  Routine C_Holograms();
  void Complete();

  Routine C_Scan();
  Routine C_OpenGate();
  void SetSpeakListening(bool on);
};

}  // namespace vp
