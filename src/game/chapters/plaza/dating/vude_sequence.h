/*
 * Holds the state and the steps of a dating show that seats the player and works through a list of
 * dates. It is a RazozeSequence that also hears the player speak and has a say in which abilities
 * are permitted. currentState names the phase and dateIndex the date in play, and the rest of the
 * run-time state hangs on these two. Public void methods take single requests, such as the
 * player's actions during a date, while the methods returning Routine are coroutines that can
 * spread their work over frames.
 */
#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/math/vector.h"
#include "game/chapters/plaza/dating/dating_sequence.h"
#include "game/chapters/plaza/razoze_sequence.h"
#include "game/render/pulses/player_speech.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

// These types appear below inside Ref or as the type of static members, and neither use here needs
// the full class. DatingSequence is included instead, because dates holds it by value and its
// nested types appear in fields and signatures.
class Animator;
class AnimationStateMachine;
class DrawElectricity;
class GameShowTable;
class NewVudeButton;
class NPCAnimationController_;
class ParticleSystem;
class RazozeScanLines;
class TinasBarManger;
class VPAudioEvent;
class VPCustomDialogueActionHandle;
class VPDatingGameNPC;
class VPObject;
class VudeNPC;
class VudeVPHead;

/// The dating show at Vude's bar: Razoze takes the player to a seat, Vude hosts, eight contestants
/// take their turns on the rotating table, and each date ends at the buzzer.
class VudeSequence final : public RazozeSequence, public ISpeakListener, public IAbilityRestricter {
 public:
  // Two of the phases are endings, and StartDerudEndSequence selects the first of them. A new
  // phase also has to be named in the VP_ENUM list under the class.
  enum class VudeSequenceState {
    Intro = 0,
    GameIntro = 1,
    DatingGame = 2,
    DerudTrueEnding = 3,
    NormalEnding = 4
  };
  // Count is not a contestant but the number of them, which holds while the values run from 0 to 7
  // without a gap. Its value is written out, so a ninth contestant with value 8 means raising
  // Count to 9 by hand.
  enum class Date {
    Davod = 0,
    Zor = 1,
    Matt = 2,
    Veza = 3,
    Vodazo = 4,
    Sweden = 5,
    PattyPants = 6,
    Derud = 7,
    Count = 8,
  };

  static constexpr int kZorMessages = 10;

  // Static members are shared by all instances of the sequence, and each needs one definition in a
  // source file, where the handle's full type must be known.
  static const VPCustomDialogueActionHandle cda_EndInterrupt;
  static const VPCustomDialogueActionHandle cda_Applause;
  static const VPCustomDialogueActionHandle cda_Snac;
  static const VPCustomDialogueActionHandle cda_RazozeEndNoDialogue;
  static const VPCustomDialogueActionHandle cda_RazozeEnd;
  static const VPCustomDialogueActionHandle cda_DateEnd;
  static const VPCustomDialogueActionHandle cda_RazozeLookAtPlayer;
  static const VPCustomDialogueActionHandle cda_RazozeLookAtDate;
  static const VPCustomDialogueActionHandle cda_PlayDerudFullEnd;
  static const VPCustomDialogueActionHandle cda_RazozeLookAtVude;
  static const VPCustomDialogueActionHandle cda_PlayVudeBark;
  static const VPCustomDialogueActionHandle cda_PlayVudeSafety;
  static const VPCustomDialogueActionHandle cda_VudeScanNow;
  static const VPCustomDialogueActionHandle cda_CanInterrupt;
  static const VPCustomDialogueActionHandle cda_ZorSendsVenn;
  static const VPCustomDialogueActionHandle cda_DerudNotOkay;
  static const VPCustomDialogueActionHandle cda_DerudLookingForMe;
  static const VPCustomDialogueActionHandle cda_DerudDoYouKnow;
  static const VPCustomDialogueActionHandle cda_DerudTentacleChew;
  static const VPCustomDialogueActionHandle cda_DerudSus;
  static const VPCustomDialogueActionHandle cda_pattyParticle;

  // Set in the scene.
  Ref<VudeNPC> vude;
  bool vudeShouldUseTimeline = false;
  Ref<VPConversationBeatData> datingShowIntroConversation;
  Ref<VPConversationBeatData> endConversation;
  Ref<VPDialogueData> scoreATableDialogue;
  Ref<VPDialogueData> getTableReminderDialogue;
  Ref<VPDialogueData> tropicalDrinkDialogue;
  /// Each said once, in order, as the player walks out during the intro.
  std::vector<Ref<VPDialogueData>> walkAwayDialogueRazoze;
  std::vector<Ref<VPDialogueData>> vudeBarks;
  Ref<VPDialogueData> vudeSafetyBark;
  Ref<VPBarkContainer> postVudeBark;
  // The dates are stored by value, so a DatingSequence pointer into this list goes stale when the
  // list grows or is reassigned. Fill it before holding on to such a pointer.
  std::vector<DatingSequence> dates;
  Ref<NewVudeButton> button;
  Ref<DrawElectricity> electricity;
  Ref<VPAudioEvent> zap;
  Ref<Transform> chairLockPosition;
  Ref<Transform> movePosGrabDrink;
  Ref<Transform> movePosDropDrink;
  Ref<VPObject> drinkToGrab;
  Ref<SceneObject> vudeArrow;
  Ref<TinasBarManger> barManager;
  Ref<GameShowTable> rotateTable;
  Ref<SceneObject> propVPOs;
  Ref<Transform> areaOfSpawning;
  std::vector<Ref<VPObject>> snacksToSpawn;
  Ref<VPAudioEvent> popSound;
  Ref<VPAudioEvent> audienceApplause;
  Ref<RazozeScanLines> scanLines;
  Ref<Transform> scanLook;
  Ref<Animator> scanAnimations;
  Ref<SceneObject> glowCard;
  Ref<Animator> timelineSkelly;
  Ref<AnimationStateMachine> idleDatingController;
  Ref<VudeVPHead> tinasHead;
  Ref<SceneObject> derudRoot;
  std::vector<Ref<ParticleSystem>> particlesForPatty;
  Ref<VPDatingGameNPC> pattyNPC;

  // Run-time state.
  VudeSequenceState currentState = VudeSequenceState::Intro;
  // Starts at -1, which stands for no date yet. Test it before using it as an index: -1 cast to
  // size_t becomes the largest possible value, far past the end of dates.
  int dateIndex = -1;
  DatingSequence::ConversationDialogueInstance currentDialogueInstance;
  bool attachedToChair = false;
  bool completedDatesConvo = false;
  bool playerInsideBarInterior = false;
  bool derudSpawned = false;
  int walkAwayDialogueRazozeIndex = 0;
  bool hasRegister = false;
  bool canInterruptNow = false;
  bool busyInterrupt = false;
  RoutineHandle barkRoutine;
  bool playingVudeBark = false;
  bool playingSafetyMessage = false;
  int msgIndex = 0;
  int particleIndex = 0;
  std::vector<Ref<VPObject>> allProps;
  Ref<VPDatingGameNPC> derudNPC;
  Ref<NPCAnimationController_> derudController;
  BarkInstancePtr postVudeBarkInstance;
  std::vector<std::string> zorMessages;

  /// The date at `dateIndex`; none before the first and after the last.
  DatingSequence* currentDatingSequence();

  void EnterBarInterior();
  void LeaveBarInterior() { playerInsideBarInterior = false; }
  void FullyExitBar();
  void LockPlayerToChair();
  // Hands back a RoutineHandle, which refers to a routine already given to the scheduler. The
  // methods returning Routine only create a coroutine, which something still has to run.
  RoutineHandle GoToNextDate();
  RoutineHandle NormalEnd();
  // A date can be ended by Razoze, by the contestant or by the player, and each way has its own
  // coroutine: RazozeEndDateRoutine, DateEndDateCoroutine and PlayerEndDateRoutine.
  void RazozeEndDate();
  void DateEndDate();
  void PlayerEndDate();
  // Only the phase changes here. No routine is started or stopped, so the ending begins when
  // running code next looks at currentState.
  void StartDerudEndSequence() { currentState = VudeSequenceState::DerudTrueEnding; }
  void SpawnNewPropFromPool(int amount);
  void SpawnSnacks();
  void SpawnNpcs(bool isSpawn);
  void PlayApplause();
  void DropObjHeld();
  // Has an empty body, so calling it changes nothing. It is not the same as the private
  // EndInterrupt.
  void EndDateInterrupt() {}
  void SetBarksVudeEnded() {}
  /// The routine of a contestant ending its own date at the buzzer.
  Routine DateEndDateCoroutine();

  // The player's actions during a date, which the contestant answers at its next interrupt point.
  void ForwardGrabFoodInterrupt();
  void ForwardGrabDrinkInterrupt();
  void ForwardThrowFoodInterrupt();
  void ForwardScreechInterrupt();
  void ForwardNotificationReaction();
  void ForwardTooCloseInterrupt();
  void FowardRazozeGossip();
  // Differs from the field canInterruptNow only in its first letter. It raises the flag and does
  // nothing else, so lowering it is up to other code.
  void CanInterruptNow() { canInterruptNow = true; }
  void PlayVudeBark();
  void PlayVudeSafetyMessage();
  void VudeScanNow();
  void ZorSendsVenns();
  void SendZorSP(std::string text);
  void DerudAnimation(std::string trigger);
  void PattyChangeParticle();
  void RazozeLookAtPlayer();
  void RazozeLookAtDate();
  void RazozeLookAtVude();
  void DateAnimationButton();

  Routine SpawnRoutine(int amount);
  Routine SpawnSnacksRoutine();
  Routine SpawnNpcsRoutine(bool isSpawn);
  /// Distinct objects on the bodies overlapping the sphere, among its first 8 colliders.
  int VPOCheckAround(Vec3 point, float radius);

  bool IsPermitted(VPRestrictableAbility ability) const override;
  // The listener's place is the sequence's own transform, not that of Vude or of the contestant on
  // the table.
  Ref<Transform> GetListenerTransform() const override { return GetTransform(); }
  void OnPlayerSpeak(float delay) override;

  void SetPaused(bool isPaused) override;
  void CleanUpSequence() override;

 protected:
  void OnSequenceStarted() override;
  Routine Sequence() override;

 private:
  // Pairs with a VP_DESCRIBE block of the same class name in a source file, which lists the fields
  // and operations.
  VP_DESCRIBED(VudeSequence);

  void WhenDestroyed() override;

  void RegisterSubscriptions();
  void FillZorMessages();
  // Takes the same InterruptType as WaitingForInterruptPoint, the coroutine that can wait until
  // canInterruptNow allows the answer.
  void RequestInterrupt(DatingSequence::InterruptType type);
  Routine WaitingForInterruptPoint(DatingSequence::InterruptType type);
  void EndInterrupt();
  void SetRestricting(bool restricting);
  Routine StopRazozeLine();
  Routine IntroRoutine();
  Routine ShowIntroRoutine();
  Routine ShowLoopRoutine();
  Routine NextDateRoutine();
  Routine EndingRoutine();
  Routine RazozeEndDateRoutine();
  Routine PlayerEndDateRoutine();
  Routine PlayVudeBarkRoutine();
  Routine PlayVudeSafetyRoutine();
  Routine VudeScanRoutine();
  /// Whether the date is still the current one and not on its way out.
  bool IsCurrentAndStaying(int index);
  // One method serves both directions: true to start listening and false to stop, so each start
  // needs its matching stop.
  void ListenToNotifications(bool listen);
  void ListenToVoiceBox(bool listen);

  /// The date whose contestant reached for the buzzer.
  int pushDateIndex = -1;
  Ref<VPObject> pulledDrink;
  bool restricting = false;
};
// The names must match the enumerators above, since an unknown name does not compile and a
// forgotten one is absent from the list.
VP_ENUM(VudeSequence::VudeSequenceState, Intro, GameIntro, DatingGame, DerudTrueEnding,
        NormalEnding);
VP_ENUM(VudeSequence::Date, Davod, Zor, Matt, Veza, Vodazo, Sweden, PattyPants, Derud, Count);

}  // namespace vp
