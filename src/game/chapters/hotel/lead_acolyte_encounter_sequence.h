/*
 * Stages the lead acolyte's scene from two sides at once: SequenceBody carries the story forward
 * as one coroutine, while dialogue actions, scene bindings and ice-cream events call in from
 * outside. Those calls leave their mark in private flags such as firstTimeGettingIceCream, which
 * other code reads through HasTakenIceCream. Waking publishes the sequence in `i`, and from then
 * on props can raise its events. VizaruController and SequenceEvent are separate components that
 * the sequence reaches through references.
 */
#pragma once

#include <memory>
#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class AcolyteController;
class AcolyteGroupController;
class Animator;
class FirstCaveEncounterSequence;
class HeadAcolyteNPC;
class IceCreamAcolyteLocomotion;
class IceCreamMachine;
class IceCreamTriggerAcolyte;
class Light;
class ParticleSystem;
class SpotLightLookAt;
class VizaruNPC;
class VPAudioEvent;
class VPCustomDialogueActionHandle;
class VPObject;

/// Raised by the scene's wiring when the lead acolyte's encounter is over.
class SequenceEvent final : public Component {
 public:
  void Invoke() { OnInvoke.Raise(); }

  Event<> OnInvoke;

 private:
  // Pairs with a VP_DESCRIBE block in a source file that lists members by name, so renaming a
  // described member means changing both places.
  VP_DESCRIBED(SequenceEvent);
};

/// Vizaru among the acolytes: his animation states and where he looks.
class VizaruController final : public Component {
 public:
  // VP_ENUM below repeats these names in the same order; a new state has to be added in both
  // places.
  enum class VizaruState { Idle = 0, TongueOut = 1, Swallow = 2, None = 3 };

  void SetAnimation(VizaruState state);
  /// After a short random delay he follows the transform with his eyes.
  void TurningToLookAt(Ref<Transform> lookAt);

  Ref<Animator> animator;
  Ref<VizaruNPC> vizaruNpc;

 private:
  VP_DESCRIBED(VizaruController);

  void WhenStarted() override;
  Routine C_Look(Ref<Transform> lookAt);

  RoutineHandle _lookRoutine;
};
VP_ENUM(VizaruController::VizaruState, Idle, TongueOut, Swallow, None);

/// The cave's encounter with the lead acolyte: it inspects the mech and whispers a prophecy, the
/// acolytes stomp, the ice-cream cart comes, and once the player first takes ice cream the acolytes
/// chant and Vuzi asks to talk to them. The ice-cream props reach it through `i` when the spa's hub
/// is not there; `i` lets go of it once it is destroyed.
class LeadAcolyteEncounterSequence final : public VPSequenceBigCoroutine {
 public:
  using IceCreamEvent = Event<Ref<Transform>>;

  // The handle type is only declared in this header, so these members can be declared here but
  // need their definitions in one source file.
  static const VPCustomDialogueActionHandle cda_AcolytesStomp;
  static const VPCustomDialogueActionHandle cda_HaltCommand;
  static const VPCustomDialogueActionHandle cda_MoveTowardsRails;
  static const VPCustomDialogueActionHandle cda_UpStreamThePhoenix;
  static const VPCustomDialogueActionHandle cda_IceCreamCart;
  static const VPCustomDialogueActionHandle cda_AllAcolytesTongueOut;
  static const VPCustomDialogueActionHandle cda_DoiChant;

  // Empty until a sequence has woken, so a reader has to test it before use.
  static inline Ref<LeadAcolyteEncounterSequence> i;

  // Each of these events carries one transform, and private handlers such as ConeWasGrabbed and
  // ScoopWasEaten have the matching signature.
  IceCreamEvent OnGrabScoop;
  IceCreamEvent OnStackScoop;
  IceCreamEvent OnGrabCone;
  IceCreamEvent OnDropScoop;
  IceCreamEvent OnScoopEaten;

  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void MarkFinished() override;
  void CleanUpSequence() override;

  // Dialogue actions; `AcolytesStomp` is also Angelica's.
  void AcolytesStomp();
  void StompDialgueAction();
  void InspectTheMech();
  void UpStream();
  void RespectsToThePhoenix();
  void AllAcolytesTongueOut() {}
  void DoiChantAll();

  // Bound from the scene.
  void VizaruTrigger();
  void VizaruIceCream(int iceCreamEaten);
  void WalkingAwayBarks();
  void AcolytesGetReadyForIceCream();
  void StompingNow();
  void SpotLightLookAt(Ref<Transform> whoLook);
  // Sets the same flag as ConeWasGrabbed, so a scene binding and a grabbed cone count alike, and a
  // second call changes nothing.
  void FirstTimeGrabbingIceCream() { firstTimeGettingIceCream = true; }
  void OnPLayerGrabIceCream() {}
  void SomeDelayToOpenMouth(float sec);
  void RotateAnimation(Ref<Transform> wutToRotate, Ref<Transform> goal, float time);

  bool HasTakenIceCream() const { return firstTimeGettingIceCream; }
  bool HasGivenIceCream() const { return _gaveSomeIceCream; }

  Ref<HeadAcolyteNPC> leadAcolyte;
  Ref<AcolyteController> leadAcolyteController;
  Ref<AcolyteGroupController> acolyteGroup;
  Ref<IceCreamAcolyteLocomotion> leadLocomotion;
  Ref<IceCreamAcolyteLocomotion> iceCreamCartLocomotion;
  Ref<IceCreamMachine> iceCreamMachine;
  // Held as plain Component references, so code that needs a more specific type has to cast them
  // first.
  std::vector<Ref<Component>> wheels;
  Ref<VizaruController> vizaruController;
  Ref<IceCreamTriggerAcolyte> vizaruIceCreamTrigger;
  Ref<FirstCaveEncounterSequence> musicController;
  // The type is written with vp:: because the method SpotLightLookAt above hides the class name
  // inside this class.
  Ref<vp::SpotLightLookAt> lightForSpeaker;
  Ref<Light> iceCreamLight;
  Ref<Transform> lightSphere;
  float baseIntensity = 1.0f;
  Ref<Animator> dropRock;
  Ref<VPAudioEvent> stompSoundHalt;
  Ref<VPAudioEvent> whisperTheProphecy;
  Ref<VPAudioEvent> upstreamThePhoenixAcolytes;
  Ref<VPAudioEvent> bellsAudio;
  Ref<VPAudioEvent> doiChant;
  Ref<ParticleSystem> testingDustParticleStomp;
  Ref<VPConversationBeatData> leadAcolyteAreYouNotTheRoro;
  Ref<VPConversationBeatData> bush_LetMeTalkToThem;
  Ref<VPHurryUpDialogueUnit> hu_DoesNotTakeIceCream;
  Ref<VPBarkContainer> bc_Encouragement;
  Ref<VPBarkContainer> bc_Horrible_Job;
  Ref<VPBarkContainer> bc_WondersAway;
  Ref<VPBarkContainer> bc_WondersBack;
  Ref<VPBarkContainer> vizaruAnswers;
  Ref<VPBarkContainer> onVacIceCreamBark;
  Ref<VPBarkContainer> slappingAccolyteWithIceCreamBark;
  Ref<VPBarkContainer> punchingAccolyteBark;
  Ref<VPBarkContainer> hrh_Vizaru;
  Ref<VPBarkContainer> prp_Vizaru;
  Ref<SequenceEvent> endOfSequenceEvent;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(LeadAcolyteEncounterSequence);

  // Overwrites whatever `i` held, so with two sequences in the scene the last one to wake is the
  // one props reach.
  void WhenWoken() override { i = this; }
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDestroyed() override;
  void EveryFrame() override;
  void Unsubscribe();
  // Takes a pointer to a member without arguments: StompDialgueAction fits, VizaruIceCream with
  // its int does not.
  void SubscribeAction(const VPCustomDialogueActionHandle& action,
                       void (LeadAcolyteEncounterSequence::*handler)());
  Ref<Transform> MechRoot() const;

  void LeadFinishedWalking();
  void IceCreamCartFinishedPath();
  void AnAcolyeHasBeenElevated(AcolyteController& acolyte);
  void MouthHasClosed(AcolyteController&) {}
  void MouthHasOpened(AcolyteController&) {}
  void ConeWasGrabbed(Ref<Transform>) { firstTimeGettingIceCream = true; }
  void ScoopWasGrabbed(Ref<Transform> iceCream);
  void ScoopWasStacked(Ref<Transform> iceCream);
  void ScoopWasDroped(Ref<Transform> iceCream);
  void ScoopWasEaten(Ref<Transform> iceCream);
  void ScoopInVizaruTrigger(int) {}
  void CreamAndConeInVizaruTrigger(int) {}
  void OnVaccOut(VPObject& object);
  void OnVacInIceCream(VPObject& object);
  void AcolyteHitByIceCream();
  void AcolyteHitByPlayer();
  void ShowLightAt(const Ref<Transform>& iceCream);
  Routine C_StompLater();
  Routine C_LightTween();
  Routine C_VizaruAnswer();
  // The transforms come by value because a coroutine lives on after the call that started it, and
  // a reference parameter could dangle after the first wait. ShowLightAt is an ordinary method and
  // can take a reference.
  Routine C_Rotate(Ref<Transform> what, Ref<Transform> goal, float time);
  Routine C_Wait(float seconds);
  Routine C_Delay(float seconds);

  bool firstTimeGettingIceCream = false;
  bool _gaveSomeIceCream = false;
  int iceCreamOutCounter = 0;
  int hitByPlayerCounter = 0;
  int hitByIceCreamCounter = 0;
  bool lightFinishedLerping = false;
  HurryUpInstancePtr grabIceCreamHurryInstance;
  std::shared_ptr<VPBarkContainerInstance> encouragementBarkInstance;
  std::shared_ptr<VPBarkContainerInstance> horribleJobBarkInstance;
  std::shared_ptr<VPBarkContainerInstance> wonderAwayInstance;
  std::shared_ptr<VPBarkContainerInstance> onVacOutBarkInstance;
  std::shared_ptr<VPBarkContainerInstance> slappingBarkInstance;
  std::shared_ptr<VPBarkContainerInstance> punchBarkInstance;
  std::shared_ptr<VPBarkContainerInstance> vizaruAnswerInstance;
  // These handles let a routine be stopped from outside; AnswerablePhone does so with StopIfActive
  // before it starts a replacement.
  RoutineHandle _vizaruAnswerRoutine;
  RoutineHandle _lightTweenRoutine;
};

}  // namespace vp
