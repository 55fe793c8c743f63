#pragma once

#include "engine/math/geometry.h"
#include "engine/scene/scene_object.h"
#include "game/shell/menus/context/menu_sfx.h"

namespace vp::Vennport::Menus {

class BaseHoverEffectBehaviour;
class BaseSelectableDisplayHandler;
class BaseView;

/// A pressable element of a view. It stands on the object whose graphic the pointer hits.
class BaseSelectable : public Component {
 public:
  void Init(BaseView& view);

  /// Lifts it out of its layout, under `newParent`, while a marker holds its place. For the
  /// context.
  void OnHover(Ref<Transform> newParent);
  void OnClearHover();
  /// Starts its action, which has no owner. Empty while the context is busy.
  RoutineHandle OnSelect();
  /// Empty when it has no display handler.
  RoutineHandle DisplaySelectable(bool isShowing);

  /// What is moved, shown and copied as the selectable as a whole; its parent unless set.
  Ref<Transform> GetRoot() const;
  Ref<BaseView> GetView() const { return view; }
  virtual MenuSFX::SFXType GetSfxType() const { return _sfxType; }
  /// Where the pointer rests on it as it is selected, so that one of several values shown side by
  /// side can be chosen where it is pointed at.
  virtual void PointAt(const Ray&) {}

 protected:
  virtual void Internal_Init() {}
  virtual Routine Internal_OnSelect() = 0;

 private:
  VP_DESCRIBED(BaseSelectable);

  Routine C_FollowHome();
  void DestroyMarker();

  MenuSFX::SFXType _sfxType = MenuSFX::SFXType::Select;
  Ref<Transform> _selectableRoot;
  Ref<BaseHoverEffectBehaviour> _hoverEffect;
  Ref<BaseSelectableDisplayHandler> _displayHandler;

  Ref<BaseView> view;
  Ref<Transform> _homePosition;
  bool _isHovered = false;
  RoutineHandle followHome;
};

namespace BaseSelectableExtensions {

void SafeDestroy(Ref<BaseSelectable> selectable);

/// Copies its whole root.
template <class T>
Ref<T> GetCopy(Ref<T> selectable, Ref<Transform> parent) {
  const Ref<Transform> copy = Instantiate(selectable->GetRoot(), parent);
  return copy->FindInChildren<T>(Search::IncludeInactive);
}

}  // namespace BaseSelectableExtensions
}  // namespace vp::Vennport::Menus
