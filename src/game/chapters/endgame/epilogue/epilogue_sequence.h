#pragma once

#include <string>
#include <vector>

#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class CabinHeadsetSequence;
class IKBodyController;
class LoadMilestoneAction;
class MaineAnswerEndings;
class RestrictionController;
class Text;
class VPAudioEvent;
class VPConversationBeatData;
class VPRoom;

/// The ending in Maine, the last chapter before the credits. The player is Vudav in a cabin: a boot
/// screen beeps and types two texts in the dark while the cabin's ambience comes up, then a headset
/// comes on, the survey's rewards show, two conversations play and the game ends with the load of
/// the next milestone.
class EpilogueSequence final : public VPSequenceBigCoroutine {
 public:
  Ref<VPAudioEvent> sFXTankWater;
  Ref<VPAudioEvent> sFXCabinRoom;
  Ref<VPAudioEvent> sFXCabinComputers;
  Ref<VPAudioEvent> rebootSound;
  Ref<VPAudioEvent> beepSound;
  float fadeInDuration = 3.0f;  ///< of the ambience, seconds
  /// The outside room while the boot texts show.
  Ref<VPRoom> darkRoom;
  /// The outside room from the headset on.
  Ref<VPRoom> cabinRoom;
  Ref<Text> textSequence1;
  Ref<Text> textSequence2;
  std::string sequence1String;
  std::string sequence2String;
  Ref<SceneObject> redLight;
  Ref<Transform> initialPos;
  Ref<VPConversationBeatData> firstImpression;
  Ref<VPConversationBeatData> mainebars;
  Ref<CabinHeadsetSequence> headset;
  /// How long the closing conversation waits for the player to look.
  float secondsIfNoTrigger = 20.0f;
  Ref<IKBodyController> vudavBody;
  Ref<RestrictionController> _controller;
  std::vector<VPRestrictableAbility> _abilities;
  Ref<MaineAnswerEndings> endigActive;
  Ref<LoadMilestoneAction> _loadMilestoneAction;

  /// Wired to the trigger that sees the player look.
  void IsLookingTrigger() { _isLooking = true; }
  void InMenuNow();
  void NoInMenu();
  void RenderHands(bool canSee);
  void MovementRestriction(bool restricted);
  void FadeInInitialAmbient();

  void CleanUpSequence() override;

  bool IsLooking() const { return _isLooking; }

  /// The first `floor((n - 1) * clamp01(elapsed / duration))` characters of a text of n: the last
  /// character never shows.
  static std::string TypedPart(const std::string& text, float elapsed, float duration);

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(EpilogueSequence);

  void WhenStarted() override;
  void WhenDestroyed() override;

  Routine BIOSStart();
  void InitEpilogueSequence();
  Routine SequenceDelay();
  Routine C_Type(Ref<Text> target, std::string text, float duration);
  void EndPauseMenuSubscriptions();

  bool _isLooking = false;
};

}  // namespace vp
