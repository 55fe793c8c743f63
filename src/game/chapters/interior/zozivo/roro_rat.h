#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/npc/npc_emotion.h"

namespace vp {

class Animator;
class AudioSourceLoudness;
class RatVent;
class VPAudioEvent;
class VPDialogueData;
class VPDialogueSource;
class VPNpc;
class VPObject;
class VPRoom;

/// Zozivo's body, a long goo creature that is only ever seen poking out of one vent at a time. He
/// slides out along the vent's spline, watches his look target and slides back in to hide. It
/// stands beside his `VPNpc`, through which everyone finds it.
///
/// The movement routines guard themselves only by the state they find on their first step, which
/// runs at once: callers serialise by awaiting them.
class RoroRat final : public Component {
 public:
  enum class RatState { travelling = 0, observing = 1, hiding = 2 };

  /// The spline samples for its length, taken again every frame of a move.
  static constexpr float kSplineLengthSamples = 50.0f;
  static constexpr int kMoveAccuracy = 3;
  /// Metres from the vent's end point within which a move outwards occupies it.
  static constexpr float kOccupyDistance = 6.0f;
  /// Seconds of each pause between the two halves of a vent switch.
  static constexpr float kSwitchPause = 0.5f;

  Ref<VPNpc> baseNPC;
  Ref<VPDialogueSource> dialogueSource;
  Ref<Animator> anims;
  /// The loudness of his voice, which swells his eye.
  Ref<AudioSourceLoudness> talkVolume;
  /// Active while he is out of the ducts or moving through them.
  Ref<Transform> bodyContainer;
  /// The head first, then the body segments.
  std::vector<Ref<Transform>> joints;
  Ref<Transform> eye;
  /// Where drips attach.
  Ref<Transform> trailTransform;
  /// Follows the head; distances to the player are measured from it.
  Ref<Transform> positionTracker;
  /// A physical object touching him makes him hide.
  bool HideOnColliderEnter = true;
  /// The vents that he may choose from.
  std::vector<Ref<RatVent>> vents;
  Ref<RatVent> targetVent;
  Ref<VPAudioEvent> gooInteractionSound;
  /// Held for the scene; nothing reads it.
  Ref<VPObject> desiredObject;
  /// Held for the scene; nothing raises it.
  Event<Ref<VPObject>> onReceiveItem;

  RatState GetRatState() const { return state; }
  Ref<RatVent> CurrentVent() const { return currentVent; }
  void SetCurrentVent(Ref<RatVent> vent) { currentVent = vent; }
  void SetLookTarget(Ref<Transform> target) { lookTarget = target; }
  void SetEmotion(NpcEmotion value) { emotion = value; }
  Ref<Transform> head() const;
  Vec3 position() const;
  /// From the position tracker to the data body's head; infinite without a player.
  float DistanceFromPlayer() const;

  /// Zozivo's rat in the mech, given the mech's hangout vents (those of the battery room and the
  /// cockpit that the mech has) as the vents he may choose from; they are also written to
  /// `hangoutVents`. None when Zozivo has no rat.
  static Ref<RoroRat> TakeToHangoutVents(std::vector<Ref<RatVent>>& hangoutVents);
  /// The vent of `vents` whose end is nearest to the data body's head, or none.
  static Ref<RatVent> NearestToPlayerHead(const std::vector<Ref<RatVent>>& vents);

  // Routines for callers to await or start on the runner. Their inner moves run with the rat as
  // owner.
  /// Slides out of `vent` and watches; only from hiding.
  Routine AppearInVent(Ref<RatVent> vent);
  /// Slides back into hiding; only while watching.
  Routine Hide();
  /// Waits out a move under way, then hides if he came out.
  Routine TryToHide();
  Routine HideAndComeBack(float timeToHide);
  Routine HideAndGoToVent(Ref<RatVent> destinationVent);
  /// Along the vent's spline, outwards or `reversed` back in, ending in hiding when `hide` is set
  /// and still travelling otherwise.
  Routine MoveAlongVent(Ref<RatVent> vent, bool reversed, bool hide);
  Routine MoveToClosestVent(Ref<RatVent> vent);
  Routine SpeakFromVent(Ref<VPDialogueData> line, Ref<RatVent> vent);
  Routine SwitchVents();

  /// While on, a player who comes near makes him swap between the two vents.
  void EnableVentPoppingBehaviour(Ref<RatVent> vA, Ref<RatVent> vB);
  /// With a home vent other than the current one, he goes there.
  void DisableVentPoppingBehavior(Ref<RatVent> homeVent);
  /// Whether a player who comes close sends him to his other vent.
  bool IsVentPopping() const { return changeVentsWhenPlayerGetsTooClose; }
  /// Each frame: out of the vent furthest from the player, back in once the player comes near.
  void ObservePlayerFromDistance();
  /// Each frame: out of the vent closest to the player, back in once the player moves off.
  void FollowPlayer();
  /// A free vent of the list other than the current one, into `targetVent`.
  bool TryFindFurthestVent(const std::vector<Ref<RatVent>>& list);
  bool TryFindClosestVent(const std::vector<Ref<RatVent>>& list);
  void PlayGooSound();
  /// The first free vent of `vents` that opens into `room`, or none.
  Ref<RatVent> FindVentInRoom(Ref<VPRoom> room) const;
  void GrabItem(Ref<VPObject> object);

 private:
  VP_DESCRIBED(RoroRat);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenTriggerEntered(Collider& other) override;

  bool HasJoints() const;
  void PlaceJoints(const RatVent& vent, float& headT, float step, bool reversed);
  void LookAtTarget(float splineLength);
  void RelaxHead();
  void WatchForClosePlayer();
  /// The free candidates of `list` in random order.
  std::vector<Ref<RatVent>> ShuffledCandidates(const std::vector<Ref<RatVent>>& list) const;
  float DistanceFromPlayerHead(const RatVent& vent) const;

  RatState state = RatState::hiding;
  NpcEmotion emotion = NpcEmotion::Default;
  float moveSpeed = 1.0f;
  /// The head's slerp factor per second, towards its target or back to rest.
  float rotationSpeed = 1.0f;
  /// Metres between segments along the spline.
  float jointDistance = 0.5f;
  /// Metres under which a watching rat hides from the player.
  float hideFromPlayerDistance = 1.0f;
  /// Metres beyond which a following rat goes to find the player again.
  float followPlayerDistance = 1.0f;
  /// Metres under which the player counts as close, for the vent popping.
  float hideFromPlayerDistance2 = 2.0f;
  Ref<RatVent> currentVent;
  Ref<Transform> lookTarget;
  /// Played whenever he starts moving along a vent.
  Ref<VPAudioEvent> rattlingSound;
  /// Held for the scene; not played.
  Ref<VPAudioEvent> drippingSound;
  Ref<VPAudioEvent> slitherSound;

  bool changeVentsWhenPlayerGetsTooClose = false;
  Ref<RatVent> ventA;
  Ref<RatVent> ventB;
  RoutineHandle switchVentsRoutine;
  bool isPlayerCurrentlyClose = false;
};
VP_ENUM(RoroRat::RatState, travelling, observing, hiding);

}  // namespace vp
