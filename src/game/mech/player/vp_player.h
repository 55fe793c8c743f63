#pragma once

#include "engine/scene/transform.h"
#include "game/core/math/vp_transform.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class DamageRing;
class DataBodyBallisticTeleport;
class DataBodyLocomotion;
class IGrabber;
class MindHandTool;
class PlayerSpeech;
class VPObject;
class VPSpawnPoint;

/// The player's rig: tracking space, the data body and its hands.
class VPPlayer : public Component {
 public:
  /// Metres by which the hands are lifted for seated play.
  static inline float DataBodyHandsOffset = 0.0f;

  Ref<Transform> container;
  Ref<Transform> playerRoot;  ///< The root of tracking space: moving it moves the player.
  Ref<Transform> dataBodyRoot;
  Ref<Transform> dataHandsRoot;
  Ref<DataBodyLocomotion> dataLocomotion;
  Ref<MindHandTool> leftMindHand;
  Ref<MindHandTool> rightMindHand;
  Ref<DataBodyBallisticTeleport> leftBallisticTeleport;
  Ref<DataBodyBallisticTeleport> rightBallsticTeleport;
  Ref<PlayerSpeech> speechController;
  Ref<DamageRing> bodyDamageRing;  ///< Shows the mech's hits while the player possesses it.

  std::vector<Ref<IGrabber>> AllDataHands;
  Event<IGrabber&, Ref<VPObject>> OnAnyDataHandGrab;
  Event<IGrabber&, Ref<VPObject>> OnAnyDataHandRelease;
  Event<MindHandTool&> OnAnyFingerBitten;

  /// Each of the player's hands calls this when it wakes. Throws for any other grabber.
  void RegisterDataHand(IGrabber& hand);
  Ref<MindHandTool> GetMindHand(VPInput::Hand handSide) const;
  void DropAll();
  void DisableHandCollisionsForTeleport();

  bool GetDataBodyAndHandsActive() const;
  void SetDataBodyAndHandsActive(bool active);
  /// Where the player's visuals are drawn.
  VPSpaces GetCurrentSpace() const { return CurrentSpace; }
  void SetPlayerRenderersSpace(VPSpaces space);

  /// With the two cancellations it is the head, and not the tracking origin, that comes to stand
  /// above `newPos` and to face along `newRot`.
  virtual void SetPlayerTransform(Vec3 newPos, Quat newRot, bool shouldCancelOutTrackingOffset,
                                  bool cancelRotOffset = false);
  void SetPlayerTransform(const Transform& pose, bool shouldCancelOutTrackingOffset,
                          bool cancelRotOffset = false);
  /// The inverse of a placement with both cancellations.
  void CachePlayerTransformInSpawnPoint(VPSpawnPoint& spawnPoint) const;

  /// From the tracking origin to below the head, in world space.
  Vec3 GetHorizontalHeadOffset() const;
  Vec3 GetFeetPosition() const;
  float GetDataBodyHeight() const;
  float GetDataBodyScale() const;
  Vec3 GetInteriorSpaceHeadPosition() const;
  VPTransform GetDataBodyHandTransform(VPInput::Hand hand) const;
  /// Where a hand points from, along the forward axis: its mind hand.
  virtual VPTransform GetPointerTransform(VPInput::Hand hand) const;
  /// The controller's pose relative to the head, carried over to the rendering camera.
  VPTransform GetHandPosition(VPInput::Hand hand) const;

 private:
  VP_DESCRIBED(VPPlayer);

  VPSpaces CurrentSpace = VPSpaces::World;
};

}  // namespace vp
