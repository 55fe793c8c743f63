#pragma once

#include <functional>
#include <memory>

#include "game/npc/body/vp_npc.h"
#include "game/npc/emotions/npc_emotion_manager.h"
#include "game/npc/locomotion/locomotion_visuals.h"

namespace vp {

class StayInPlayersAttentionHelper;
namespace SimpleNavMap {
class NavigationMap;
class NavNode;
}  // namespace SimpleNavMap

/// The museum director: he walks the district's path graph, pops up at windows and keeps himself
/// in the player's view.
class MuseumDirectorNpc final : public VPNpc {
 public:
  /// Off, he stays where he is and window pop-ups are refused.
  void SetMovement(bool isActive);
  void SetStayInPlayersAttention();
  void ClearStayInPlayersAttention();
  void SetRocket(bool isEnabled);
  void PlaceInPosition(Ref<Transform> target);
  void PlaceInPosition(Vec3 position, Quat rotation);
  void SendToPosition(Ref<Transform> target, std::function<void(bool)> onPosReached);
  void SendToRLDNode(Ref<SimpleNavMap::NavNode> node);
  /// Empty while movement is off or he speaks.
  RoutineHandle SendToWindow(Ref<Transform> window);
  Ref<Transform> GetPropTarget() const;

 protected:
  void WhenWoken() override;
  void WhenStarted() override;

 private:
  VP_DESCRIBED(MuseumDirectorNpc);

  static constexpr float k_windowDepth = 5.0f;  // metres behind a window he waits at
  static constexpr float k_windowSlide = 1.0f;  // seconds

  Routine C_SendToWindow(Ref<Transform> window);
  Routine C_WithdrawFromWindow();

  Ref<SimpleNavMap::NavigationMap> _rldNavigationMap;
  Ref<Transform> _originalParent;
  std::shared_ptr<StayInPlayersAttentionHelper> _stayInPlayersAttention;
  Ref<Transform> _activeWindowTarget;
  RoutineHandle _activeWindowRoutine;
  bool _isMovementActive = false;
  float withdrawDistance = 5.0f;  // kept for the scene; the windows use `k_windowDepth`
};

/// Plays the director's happy or startled reaction when his feeling changes.
class MuseumDirectorEmotionManager final : public NpcEmotionManager {
 protected:
  void ApplyEmotionEffects(NpcEmotion emotion) override;

 private:
  VP_DESCRIBED(MuseumDirectorEmotionManager);

  Ref<Animator> _animator;
  NpcEmotion _currentEmotion = NpcEmotion::COUNT;  // so that the first always applies
};

/// Runs his animation above a walking pace.
class MuseumDirectorLocomotionVisuals final : public BaseLocomotionVisuals {
 protected:
  void OnInitialize(Ref<VPNpc> /*vpNpc*/) override {}
  void OnUpdateVisuals() override;

 private:
  VP_DESCRIBED(MuseumDirectorLocomotionVisuals);

  static constexpr float k_runSpeed = 0.5f;  // metres a second

  Ref<Animator> _animator;
};

}  // namespace vp
