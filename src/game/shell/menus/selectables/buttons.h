#pragma once

#include "game/shell/menus/selectables/base_selectable.h"

namespace vp {
class Text;
}

namespace vp::Vennport::Menus {

class BaseMenuAction;

/// A button that a view listens to.
class CallbackSelectable final : public BaseSelectable {
 public:
  Event<> OnSelectCallback;

 private:
  VP_DESCRIBED(CallbackSelectable);

  Routine Internal_OnSelect() override;
};

/// A button that content or code wires up.
class OvelActionSelectable final : public BaseSelectable {
 public:
  Event<>& OnSelectAction() { return _action; }

 private:
  VP_DESCRIBED(OvelActionSelectable);

  Routine Internal_OnSelect() override;

  Event<> _action;
};

/// A button that runs a menu action. No other can be pressed until that has ended.
class MenuActionSelectable final : public BaseSelectable {
  VP_DESCRIBED(MenuActionSelectable);

  Routine Internal_OnSelect() override;

  Ref<BaseMenuAction> _action;
};

/// One answer of a multiple choice.
class OptionSelectable final : public BaseSelectable {
 public:
  void Populate(std::string_view text, int index, std::function<void(int)> onSelect);
  void SetActive(bool active) { GetSceneObject()->SetActive(active); }

 private:
  VP_DESCRIBED(OptionSelectable);

  Routine Internal_OnSelect() override;

  Ref<Text> _label;
  int _index = 0;
  std::function<void(int)> _onSelect;
};

/// A button that acts only on several presses in quick succession.
class MultiClickSelectable final : public BaseSelectable {
 public:
  Event<> OnSelectOvelEvent;
  Event<> OnSelectCallback;

 private:
  VP_DESCRIBED(MultiClickSelectable);

  Routine Internal_OnSelect() override;

  Ref<BaseMenuAction> _onSelectMenuAction;
  int _numClicksRequired = 2;
  float _maxTimeBetweenClicks = 0.5f;  // seconds

  int _numClicks = 0;
  float _lastTimeStamp = 0.0f;
};

}  // namespace vp::Vennport::Menus
