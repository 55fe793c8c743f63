#pragma once

#include "engine/scene/component.h"

namespace vp::Vennport::Menus {

class BaseContext;
class BaseViewDisplayControl;
class BaseViewSelectableManager;
class BaseViewSelectablesDisplay;

/// A panel of a menu, with its selectables. It stands outside its root, which is active exactly
/// while the view is open.
class BaseView : public Component {
 public:
  Event<> viewClosed;

  /// Picks up the selectables that exist now. A context does this twice for each opening.
  void Init(BaseContext& context);
  /// By itself, this neither asks the context nor tells it.
  RoutineHandle OpenView();
  RoutineHandle CloseView();

  /// From the start of opening until the end of closing.
  bool IsOpen() const { return isOpen; }
  Ref<SceneObject> GetRoot() const { return _root; }
  /// Empty until `Init`.
  Ref<BaseContext> GetContext() const { return context; }
  /// Where the hovered selectable goes, to be drawn over the others.
  Ref<Transform> GetActiveSelectableParent() const { return _activeSelectableParent; }

 protected:
  virtual void Internal_Init() {}
  virtual void Internal_OnViewClosed() {}

 private:
  VP_DESCRIBED(BaseView);

  Routine C_Open();
  Routine C_Close();

  Ref<SceneObject> _root;
  // The view makes those that content leaves out, but for the display control.
  Ref<BaseViewSelectableManager> _selectableManager;
  Ref<BaseViewSelectablesDisplay> _selectablesDisplay;
  Ref<BaseViewDisplayControl> _displayControl;
  Ref<Transform> _activeSelectableParent;

  Ref<BaseContext> context;
  bool isOpen = false;
};

/// A panel that only shows its own selectables.
class SimpleView final : public BaseView {
  VP_DESCRIBED(SimpleView);
};

}  // namespace vp::Vennport::Menus
