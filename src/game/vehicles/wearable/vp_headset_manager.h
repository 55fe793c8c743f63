#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

class MindHandTool;
class VPAudioEvent;
class VPHeadset;

/// The stack of worn headsets, first worn first, and their removal: by a hand pulled away from
/// the face, or all at once. One lives in the player scene, reached through `VPGlobals`.
class VPHeadsetManager final : public Component {
 public:
  /// Raised, a frame late at most, when the top of the stack changes; null once it is empty.
  Event<Ref<VPHeadset>> OnTopHeadsetChanged;

  /// Seconds for each of the two legs of the snap onto the face.
  float headsetSnapTime = 0.15f;
  Ref<VPAudioEvent> headsetOnSFX;
  Ref<VPAudioEvent> headsetOffSFX;

  void AddToStack(Ref<VPHeadset> headset);
  void RegisterLoadedHeadsetScene(const VPScene& scene);

  /// Begins a removal by this hand, near enough to the head. The lock level is not tested here.
  bool AttemptToRemoveHeadsetByHand(MindHandTool& hand);
  void TickRemoveHeadsetLogic();
  void OnReleaseHeadsetDuringRemoval();
  void CancelRemovingHeadsetByHand();
  /// Takes it off: into the removing hand, if one is set, or thrown off in front of the player.
  void RemoveHeadset(Ref<VPHeadset> hs);
  /// At a desk no hand pulls the top headset away from the face, and a key takes it off as a pull
  /// let go would. Whether it can now: one is worn, none is going on or coming off, and the lock
  /// level does not hold it on.
  bool CanTakeOffByKey() const;
  /// That key: the top headset is thrown off in front of the player, or at the lock level the
  /// access-denied sign shows. Nothing happens while none is worn or one is going on or coming off.
  void TakeOffByKey();
  /// One each half second, until none is worn.
  void RemoveAllHeadsets();
  void TryRemovalDeniedWarning();
  void UnloadAllScenes();
  void SetFishEyeT(float t) { currentFishEyeT = t; }
  void TickFisheye();

  /// Metres, by the player's scale.
  static float GetDistanceToGrab();
  Ref<VPHeadset> GetTopHeadset() const;
  int GetStackCount() const { return static_cast<int>(headsetStack.size()); }
  const std::vector<Ref<VPHeadset>>& GetHeadsetStack() const { return headsetStack; }
  const std::vector<VPScene>& GetLoadedHeadsetScenes() const { return loadedHeadsetScenes; }
  bool IsInStack(const VPHeadset& headset) const;
  Ref<MindHandTool> GetRemovingHand() const { return removingHand; }
  bool HeadsetBeingRemovedByHand() const { return static_cast<bool>(removingHand); }
  bool HeadsetBeingRemovedForce() const;
  bool HeadsetBeingRemoved() const {
    return HeadsetBeingRemovedByHand() || HeadsetBeingRemovedForce();
  }
  /// A removal is refused while this many headsets are worn; 0 locks nothing.
  int GetLockLevel() const { return _lockLevel; }
  void SetLockLevel(int level) { _lockLevel = level; }
  /// 0..1.
  float GetNormalizedRemovalProgress() const;
  float GetMaxFisheyeStr() const { return maxFisheyeStr; }
  float GetCurrentFishEyeT() const { return currentFishEyeT; }

 private:
  VP_DESCRIBED(VPHeadsetManager);

  void WhenWoken() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  static Routine C_RemoveAll(Ref<VPHeadsetManager> manager);
  Routine C_DenyRemoval();
  bool IsAtLockLevel() const { return GetStackCount() == _lockLevel; }
  void StopRemovalLoop();

  Ref<VPAudioEvent> removalLoop;
  Ref<VPAudioEvent> _removalDeniedSound;
  Ref<SceneObject> accessDeniedRoot;
  std::vector<Ref<VPHeadset>> headsetStack;
  std::vector<VPScene> loadedHeadsetScenes;
  Ref<VPHeadset> currentTopHeadset;
  Ref<MindHandTool> removingHand;
  float maxFisheyeStr = 4.0f;  // at full removal, and as a headset goes on or comes off
  float minFishEyeStr = 0.0f;  // as a removal begins
  float currentFishEyeT = 0.0f;
  RoutineHandle removeAllRoutine;
  int _lockLevel = 0;
  RoutineHandle denyRoutine;
  float _animatedRemovalFishEyeLerp = 0.0f;
  float lastRemovalHapticsTick = 0.0f;
  Vec3 initialRemovalGrabLocalPos;
};

}  // namespace vp
