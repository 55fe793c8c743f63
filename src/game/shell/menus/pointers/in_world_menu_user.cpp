/*
 * Casts a ray from the right hand's pointer transform each frame, hovers the selectable it meets
 * by way of that selectable's context, and presses it on a select button. Frames do nothing until
 * Initialize has switched the pointer on and a caster has been built for the main camera. The
 * hovered selectable is remembered between frames, so that its context is called only when the
 * target changes or was refused.
 */
#include "game/shell/menus/pointers/in_world_menu_user.h"

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "engine/ui/canvas.h"
#include "game/mech/player/vp_player.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/context/base_context.h"
#include "game/shell/menus/pointers/pointer_helpers.h"
#include "game/shell/menus/selectables/base_selectable.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(InWorldMenuUser, Component) {
  VP_FIELDS(_canvas, _castOriginParent, _castOrigin, _castEnd, _castLineRenderer);
  VP_OPERATIONS(Initialize, DeInitialize);
}

void InWorldMenuUser::WhenWoken() {
  if (!_isActive) _castLineRenderer->GetSceneObject()->SetActive(false);
}

void InWorldMenuUser::Initialize() {
  // A repeated call ends here, so that the camera handler is not added twice.
  if (std::exchange(_isActive, true)) return;
  _castLineRenderer->GetSceneObject()->SetActive(true);
  VPCameraAccess::OnMainCameraChanged.Add(*this, &InWorldMenuUser::OnMainCameraChanged);
  // The event tells only of later changes, so the present camera is taken by hand.
  if (VPGlobals::I) OnMainCameraChanged();
}

void InWorldMenuUser::DeInitialize() {
  if (!std::exchange(_isActive, false)) return;
  _castLineRenderer->GetSceneObject()->SetActive(false);
  VPCameraAccess::OnMainCameraChanged.RemoveAll(*this);
}

void InWorldMenuUser::OnMainCameraChanged() {
  _canvas->eventCamera = VPCameraAccess::GetMainCamera();
  _menuCaster.emplace(_castOrigin, VPCameraAccess::GetMainCamera());
}

void InWorldMenuUser::EveryFrame() {
  if (!_isActive || !_menuCaster) return;
  const VPTransform hand = VPGlobals::GetPlayer()->GetPointerTransform(VPInput::Hand::right);
  hand.applyToAbsoluteValuesOf(*_castOriginParent);

  Vec3 end;
  Hover(_menuCaster->Cast<BaseSelectable>(end));
  _castEnd->SetPosition(end);
  const Ref<BaseContext> context = GetContextOf(_previousSelectable);
  if (context && IsSelectButton(&VPInput::GetButtonDown, VPInput::Hand::right)) {
    // The ray is handed over before the selection, since the action may depend on where the
    // selectable was pointed at.
    _previousSelectable->PointAt(_menuCaster->GetRay());
    context->SelectActiveSelectable();
  }
  DrawPointerLine(*_castLineRenderer, *_castOrigin, *_castEnd);
}

void InWorldMenuUser::Hover(Ref<BaseSelectable> found) {
  // A selectable that its context refused does not stop here: it is cleared and offered again in
  // each frame.
  if (found && found == _previousSelectable && _selectableIsActive) return;
  if (const Ref<BaseContext> previous = GetContextOf(_previousSelectable)) {
    previous->ClearActiveSelectable(_previousSelectable);
  }
  const Ref<BaseContext> context = GetContextOf(found);
  _selectableIsActive = context && context->SetActiveSelectable(found);
  _previousSelectable = found;
}

}  // namespace vp::Vennport::Menus
