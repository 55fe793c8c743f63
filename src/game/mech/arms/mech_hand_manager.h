#pragma once

#include <array>
#include <unordered_map>

#include "game/core/math/vp_transform.h"
#include "game/render/materials/vp_shader_variant_requester.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class MaterialGroup;
class MechToolManager;
class MindMechArmLever;
class RoroArmIK;
class VP2DMechArmController;
class VPTool;

/// Places the mech's two hands, routes their tools to the player's controllers, and swaps tools.
///
/// An arm (or mech hand) and a controller hand are both a `VPInput::Hand`. They differ while the
/// player's hands are crossed. Time stamps are in pause-friendly seconds.
class MechHandManager final : public Component, public IVPShaderVariantRequesterBase {
 public:
  using Hand = VPInput::Hand;

  /// The values of `handsGrabbed`.
  static constexpr int kOnlyLeftLever = 0, kOnlyRightLever = 1, kBothLevers = 2;
  /// Stands for no lever, or no hand.
  static constexpr int kNone = -1;

  Ref<MechToolManager> toolManager;
  Ref<Transform> armShouldersRoot;
  Ref<RoroArmIK> leftArmIK;
  Ref<RoroArmIK> rightArmIK;
  /// The tools are mounted under these, and the arms reach for them.
  Ref<Transform> leftMechHandRoot;
  Ref<Transform> rightMechHandRoot;
  std::vector<Ref<Renderer>> leftArmRenderers;
  std::vector<Ref<Renderer>> rightArmRenderers;
  std::vector<Ref<Collider>> leftArmColliders;
  std::vector<Ref<Collider>> rightArmColliders;
  /// The cockpit's arm levers, left then right, as of the wake.
  std::vector<Ref<MindMechArmLever>> levers;

  // Where the hands are: mech_hand_manager.cpp.

  Ref<Transform> GetMechHandTransforms(Hand side) const;
  /// The hand's pose as of the last physics step, carried along with the mech since.
  VPTransform GetMechHandTransformsDirect(Hand side) const;
  /// What the hand roots hung under when it woke.
  Ref<Transform> GetHandParent() const { return handParent; }
  const std::vector<Ref<Renderer>>& GetArmRenderers(Hand hand) const;
  /// False, leaving `side` alone, for a collider of neither arm.
  bool GetArmSideFromCollider(Ref<Collider> collider, Hand& side) const;

  /// An arm whose lever was not held, and whose controller is at rest, stays folded until it moves.
  void OnTransitionToMech(bool flipped, int handsGrabbed);
  /// The world pose of an arm's hand while the mech is possessed.
  VPTransform GetMechPossessionHandTarget(Hand hand) const;
  /// The world pose of a hand that is folded away.
  VPTransform GetHandHiddenPos(Hand hand) const;
  /// For after the world was shifted under the mech.
  void ForceRefreshHandRoots();
  /// While the mech is possessed, puts the hands where their targets are now, as the next physics
  /// step would: for targets that a frame's input has just moved, which must be seen and strike
  /// where they are in this very frame.
  void FollowPossessionTargetsNow();
  void Initialize2D(Ref<VP2DMechArmController> controller);
  /// The arms follow the desk's view, not the controllers.
  bool IsIn2dMode() const { return _isIn2dMode; }
  /// The desk's arm controller, which the possessed mech's arms follow; empty with a headset.
  Ref<VP2DMechArmController> Get2DArmController() const {
    return _isIn2dMode ? _2dMechArmController : nullptr;
  }

  bool IsHidingHideHands() const { return isHidingHands; }
  /// Folds the hands away, or brings them back to their levers, in half a second.
  void SetIsHidingHideHands(bool hiding);
  bool isUnHidingHands() const { return hideHandsRoutine.IsRunning() && !isHidingHands; }

  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;
  const std::shared_ptr<MaterialGroup>& GetLeftArmRebuild() const { return rebuildMatGroups[0]; }
  const std::shared_ptr<MaterialGroup>& GetRightArmRebuild() const { return rebuildMatGroups[1]; }

  // What they carry: mech_hand_manager_tools.cpp.

  const std::vector<Ref<VPTool>>& GetLeftTools() const;
  const std::vector<Ref<VPTool>>& GetRightTools() const;
  Ref<VPTool> GetToolForMechHand(Hand hand) const;
  /// Never the bare hand, nor any tool that has no ability of its own.
  static bool IsToolPermitted(std::string_view toolName);
  /// Swaps to the arm's next tool, if the player may.
  void IterateTool(Hand hand);
  /// The next slot whose tool is unlocked and permitted, or else the present one.
  int GetNextUnlockedToolInHand(Hand hand) const;
  /// How many swaps bring the tool onto the arm, each to the next unlocked and permitted tool: 0
  /// where it is on already, -1 where the round never comes to it.
  int GetSwapsToTool(Hand hand, const VPTool& tool) const;
  /// Plays the swap. Ignored until the arm is all but through with the last one.
  void SwapTool(Ref<VPTool> tool, Hand hand);
  /// The tool that a swap under way puts on the arm, or nothing: while the old one is stowed and
  /// the new one not yet mounted, the arm holds its bare hand.
  Ref<VPTool> GetToolComingOn(Hand hand) const;
  /// Mounts the tool at once.
  void SetToolQuickForMechHand(Ref<VPTool> tool, Hand mechHand);
  void DisableAllTools();
  void EnableTools();

  /// The lever that a controller hand holds, or `kNone`.
  int GetLeverIndexInHand(Hand hand) const { return _handIndexToHeldLevers.at(ToInt(hand)); }
  bool IsEitherHandOnALever() const;
  /// `handIndex` is the controller hand that took the lever, or `kNone` when it was let go.
  void SetHandHoldingLever(int leverIndex, int handIndex);
  void UnEquipToolsForDataHand(Hand hand);

 private:
  VP_DESCRIBED(MechHandManager);

  template <class T>
  static T& Pick(Hand side, T& left, T& right) {
    return side == Hand::left ? left : right;
  }

  void WhenWoken() override;
  void WhenStarted() override;
  void EveryFrame() override;
  void EveryPhysicsStep() override { UpdateRootAndHands(); }
  void AfterFrame() override;
  void WhenDestroyed() override;

  /// The controller hand that drives an arm while the mech is possessed.
  static Hand GetDrivingHand(Hand arm);
  void UpdateRootAndHands();
  void FollowControllers();
  void PlaceHandsOnTargets();
  /// Each hand's pose in the mech's motion root, as it now is.
  void StoreDirectHandPoses();
  void FollowLever(Hand arm);
  void TrailShouldersBehindHead();
  void UpdateRebuildEffect(Hand arm);
  Routine C_HideHands();
  Routine C_SwapTool(Ref<VPTool> newTool, Hand hand);

  /// Cycling ignores locks and permissions.
  bool _debugAllToolsUnlocked = false;
  // Between these angles off the head's heading, in degrees, the shoulders' turn speeds up. The
  // speeds are the share of the way that one frame covers.
  float minShoulderRotateAngle = 15.0f;
  float maxShoulderRotateAngle = 45.0f;
  float minShoulderRotateSpeed = 0.025f;
  float maxShoulderRotateSpeed = 0.1f;
  float shoulderMoveSpeed = 0.1f;
  float handHideXDisplacement = 0.0f;
  float RebuildDist = 0.0f;
  float RebuildDistPointToCenterOffset = 0.0f;
  float RebuildWidth = 0.0f;
  float RebuildLines = 0.0f;

  Ref<Transform> handParent;
  Ref<VP2DMechArmController> _2dMechArmController;
  bool _isIn2dMode = false;
  std::array<std::shared_ptr<MaterialGroup>, 2> rebuildMatGroups;
  std::unordered_map<Ref<Collider>, Hand> armCollidersToToolSide;
  // By arm. The direct poses are the hand roots', relative to the motion root.
  VPTransform leftMechHandDirectT, rightMechHandDirectT;
  bool movedLeftInMechYet = false, movedRightInMechYet = false;
  float timeFirstMovedLeft = 0.0f, timeFirstMovedRight = 0.0f;
  RoutineHandle leftSwapCoroutine, rightSwapCoroutine;
  Ref<VPTool> leftComingTool, rightComingTool;
  // By controller hand.
  std::array<int, 2> _handIndexToHeldLevers{kNone, kNone};
  float timeLastMovedLeft = 0.0f, timeLastMovedRight = 0.0f;

  bool isHidingHands = false;
  RoutineHandle hideHandsRoutine;
};

}  // namespace vp
