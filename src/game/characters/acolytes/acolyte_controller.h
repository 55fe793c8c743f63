#pragma once

#include <memory>
#include <vector>

#include "engine/scene/event.h"
#include "engine/scene/transform.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

class AcolyteNPC;
class Animator;
class DebugTransformVisualizer;
class IceCreamTriggerAcolyte;
class Material;
class MeshRenderer;
class PuppetProjectile;
class VPAudioEvent;
class VPBarkContainer;
class VPBarkContainerInstance;
class VPObject;

/// What an acolyte does: it plays its animation states, looks at things after a short random
/// delay, opens its mouth for ice cream, rejoices at a scoop it takes, is elevated when it has had
/// enough, and shows disgust at anything else in its mouth. Its own trigger volume notices ice
/// cream coming near.
class AcolyteController final : public Component {
 public:
  enum class AcolyteState {
    Idle,
    Stomp,
    TongueOut,
    Swallow,
    Walking,
    TongueWag,
    TongueWagClose,
    Flying,
    Landing,
    None
  };

  using AcolyteEvent = Event<AcolyteController&>;
  /// The acolyte, and the object that hit it.
  using OnAcolyteGotHit = Event<AcolyteController&, Ref<VPObject>>;

  AcolyteEvent hasBeenElevatedEvent;
  AcolyteEvent mouthHasClosed;
  AcolyteEvent mouthHasOpened;
  AcolyteEvent iceCreamNear;
  /// For every object that bumps into its body.
  OnAcolyteGotHit AcolyteGotHit;

  /// None, or a value outside the states, does nothing.
  void SetAnimation(AcolyteState state);
  AcolyteState GetState() const { return currState; }
  /// Looks ahead at once, and at the transform after a random delay. The time is not used.
  void TurningToLookAt(Ref<Transform> lookAt, float timeToLook);
  void OpenMouth();
  void CloseMouth();
  /// Both open the mouth; neither closes it.
  void HitByRayCast() { OpenMouth(); }
  void CloseByRayCast() { OpenMouth(); }
  RoutineHandle CloseMouthAfterSeconds(float sec);
  /// Idle when the walk ends, whether it got there or not.
  void MoveWaypoint(int whichWayPoints);
  void TryBark(Ref<VPBarkContainer> barks);
  void IceCreamNearGroup() { iceCreamNear.Raise(*this); }
  Ref<AcolyteNPC> GetNpc() const { return npcAcolyte; }

  /// A group gives all its acolytes its own sounds.
  Ref<VPAudioEvent> holySound;
  Ref<VPAudioEvent> slurpSound;
  /// Cleared while it shows disgust or sings.
  bool canEatIceCream = true;
  /// From the latest search; itself and duplicates included.
  std::vector<Ref<AcolyteController>> nearByAcolytes;

 private:
  VP_DESCRIBED(AcolyteController);

  static constexpr int k_nearbySearchCapacity = 16;
  static constexpr float k_cantEatBarkLock = 5.0f;  // seconds
  static constexpr float k_dislikeDuration = 1.0f;  // seconds

  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenStarted() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;

  void ScoopInTrigger(int count);
  void IceCreamandConeInTrigger(int count);
  void IceCreamTrigger(int count);
  void VPObjectInMouth(VPObject& object);
  void PuppetGooInMouth(PuppetProjectile& projectile);
  void GotHit(VPObject& object, ObjectTrigger::ImpactType impact);
  void CheckingNearByAcolytes();
  void AcolyteHasElevated();
  void DoesNotLikeThis(Ref<Transform> where, bool goo);
  void LookAllNearbyAt(Ref<Transform> lookAt);

  Routine DelayedLooking(Ref<Transform> lookAt);
  Routine CloseMouthAfter(float sec);
  Routine CanTryToGiveIceCream();
  Routine MaterialChangeTimer(float seconds);
  Routine DislikeAnimationSequence();

  float glitchTime = 1.5f;  // seconds that the elevation material stays on
  int maxAmmountOfIceCream = 5;
  AcolyteState currState = AcolyteState::None;
  Ref<Animator> animator;
  Vec2 delayRangeForTurning{0.0f, 1.5f};  // seconds
  Ref<IceCreamTriggerAcolyte> icecreamTrigger;
  Ref<Transform> heartsPos;
  Ref<AcolyteNPC> npcAcolyte;
  Ref<Material> glitchMaterial;
  Ref<Material> ogMatrial;
  std::vector<Ref<MeshRenderer>> shoeMeshRenderer;
  Ref<VPBarkContainer> cantEatIceCreamBarks;
  std::shared_ptr<VPBarkContainerInstance> cantEatIceCreamInstance;
  std::shared_ptr<VPBarkContainerInstance> triedBarkInstance;
  bool playingCantIceCream = false;
  Ref<ObjectTrigger> hitListener;
  Ref<DebugTransformVisualizer> sphereRadious;

  RoutineHandle lookingRoutine;
  RoutineHandle cantEatRoutine;
  RoutineHandle materialRoutine;
  RoutineHandle dislikeRoutine;
  std::vector<Ref<Collider>> nearbyBuffer;
};
VP_ENUM(AcolyteController::AcolyteState, Idle, Stomp, TongueOut, Swallow, Walking, TongueWag,
        TongueWagClose, Flying, Landing, None);

}  // namespace vp
