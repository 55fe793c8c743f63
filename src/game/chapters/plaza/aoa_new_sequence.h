#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class ApocalypseTimelineController;
class DataBodyCollisionTrigger;
class LoadMilestoneAction;
class Razoze;
class RestrictionController;
class TimelineController;
class VPAudioEvent;
class VPHeadset;
class VPNpc;

/// The plaza's last beat. The announcer nags until the player walks into limbo; then Razoze stops
/// what she says at its next pause and flies to her spot, the player is held, the ice-fly timeline
/// plays, and at the scene's signal a headset flies onto the player's face and loads the next
/// milestone.
class AoANewSequence final : public Component {
 public:
  Ref<DataBodyCollisionTrigger> enterTrigger;
  Ref<VPHurryUpDialogueUnit> hu_announcerLimbo;
  Ref<VPNpc> announcerNpc;
  /// Sounds until the player reaches the loop spot; may be empty.
  Ref<VPAudioEvent> loopingIntro;
  std::vector<Ref<SceneObject>> objectsToDeactivate;
  Ref<Razoze> razoze;
  /// Razoze's spot in limbo.
  Ref<Transform> pos;
  /// Hidden once Razoze reaches her spot.
  Ref<SceneObject> completeRazoze;
  Ref<RestrictionController> _controller;
  std::vector<VPRestrictableAbility> _abilities;
  Ref<TimelineController> iceFlyController;
  Ref<ApocalypseTimelineController> controllerTimeline;
  Ref<VPHeadset> vpHeadset;
  /// Seconds of the headset's first flight stage; the whole flight takes 1.53 times as long and
  /// 0.3 s more.
  float timeBeforeAttach = 2.0f;
  Ref<LoadMilestoneAction> loadMilestone;
  Event<> PlayerHasEntered;

  // Run-time state.
  bool playerInLimbo = false;
  bool animationContinue = false;
  HurryUpInstancePtr announcerNag;

  void PlayerIsInsideCheckLoopSpot();
  /// Starts the headset's flight to the face.
  void AnimationComplete();
  /// Once the headset is on.
  void HeadsetComplete();

 private:
  VP_DESCRIBED(AoANewSequence);

  void WhenEnabled() override;
  void WhenStarted() override;
  void EveryFrame() override;

  void OnPlayerEnterLimbo();
  Routine C_Limbo();
  Routine C_HideIceFlyWhenDone();
  Routine C_HeadsetFlight(float duration);
};

}  // namespace vp
