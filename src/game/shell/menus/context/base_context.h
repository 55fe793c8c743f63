#pragma once

#include "game/shell/menus/context/menu_sfx.h"

namespace vp::Vennport::Menus {

class BaseSelectable;
class BaseStartingViewProvider;
class BaseView;

/// A menu: it shows one view at a time, and tracks the selectable under the pointer. While it opens
/// or closes something it is busy, and refuses hovering, selecting and opening.
class BaseContext final : public Component {
 public:
  /// Opens the starting view two frames from now. With `force`, it stops what it is busy with.
  void OpenContext(bool force);
  /// Forgets the hovered selectable, and closes no view.
  void CloseContext();
  /// Also forgets what it is busy with, without stopping that.
  void ForceCloseContext();
  bool IsContextBusy() const { return busy.IsActive(); }

  /// The handle ends once the view has opened, and is empty when the context is busy.
  RoutineHandle OpenView(Ref<BaseView> view, bool closeOpenViews = true, bool playSound = true);

  /// False when it is busy, or the selectable is hovered already.
  bool SetActiveSelectable(Ref<BaseSelectable> selectable);
  void ClearActiveSelectable(Ref<BaseSelectable> selectable);
  /// Does nothing while the last selection's action still runs.
  void SelectActiveSelectable();

 private:
  VP_DESCRIBED(BaseContext);

  void WhenDisabled() override;
  Routine C_OpenContext();
  Routine C_OpenView(Ref<BaseView> view, bool closeOpenViews, bool playSound);
  Routine C_CloseOpenViews(bool playSound);
  Routine C_Select();

  Ref<BaseStartingViewProvider> _startingViewProvider;
  Ref<MenuSFX> _sfx;
  bool _forceCloseOnDisable = true;

  std::vector<Ref<BaseView>> _openViews;
  Ref<BaseSelectable> _activeSelectable;
  RoutineHandle busy;
  RoutineHandle selection;
};

/// Moves a menu in front of the user, at its present distance.
class PositionContextInFrontOfUser final : public Component {
 public:
  void Fire();

 private:
  VP_DESCRIBED(PositionContextInFrontOfUser);

  Ref<Transform> _context;
  Ref<Transform> _user;
};

}  // namespace vp::Vennport::Menus
