#pragma once

#include "game/shell/input/vp_input.h"
#include "game/shell/menus/pointers/menu_caster.h"
#include "game/shell/menus/settings/player_situation_helper.h"

namespace vp {
class LineRenderer;
}

namespace vp::Vennport::Menus {

class BaseSelectable;

/// The pointer of the main and pause menu: a ray from the hand that last pressed, or the mouse in
/// the flat-screen mode. It also keeps the menu floating in front of the player.
class VRMenuUser final : public Component {
 public:
  /// After the context has been opened. The handle ends once the menu has come to rest.
  RoutineHandle Initialize();
  Ref<Camera> GetCamera() const { return _camera; }

 private:
  VP_DESCRIBED(VRMenuUser);

  void WhenWoken() override;
  void WhenDisabled() override;
  void EveryFrame() override;

  void OnPlayerSituationChanged(PlayerSituationHelper::Situations situation, float offset);
  void UseMouse();
  void UpdateTracking();
  void UpdateCasting();
  void UpdateActiveHand();
  void UpdateMenuPlacement();
  /// Where the menu belongs for a camera that looks along `level`, a horizontal vector.
  Vec3 GetMenuPoint(Vec3 level) const;
  Vec3 GetLevelForward() const;
  Routine C_MoveToCamera(bool isInitial);

  Ref<Camera> _camera;
  Ref<Transform> _castOrigin;
  Ref<Transform> _castEnd;
  Ref<LineRenderer> _lineRenderer;
  Ref<Transform> _baseContextTransform;  // turned so that its forward axis points at the camera
  Ref<Transform> _rightHandArt;
  Ref<Transform> _leftHandArt;
  float _cameraAdjustSpeed = 1.25f;  // share of the gap per second
  float _menuVerticalOffsetFromCamera = -0.2f;
  float _menuLateralOffsetFromCamera = 4.0f;

  Ref<Transform> _rightHandTracking;
  Ref<Transform> _leftHandTracking;
  Ref<Transform> _currentTrackingHand;
  VPInput::Hand _activeHand = VPInput::Hand::right;
  std::shared_ptr<MenuCaster> _caster;
  std::shared_ptr<DebugMouseMenuCaster> _debugMouseMenuCaster;
  Ref<BaseSelectable> _previousSelectable;  // the hovered one, which its context accepted
  Vec3 _currentMenuHome;
  RoutineHandle cameraAdjust;
};

}  // namespace vp::Vennport::Menus
