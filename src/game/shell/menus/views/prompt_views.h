#pragma once

#include "game/shell/menus/context/base_view.h"

// The generic views. Code fills one, and opens it afterwards.

namespace vp {
class Text;
class VPLocalizedStringAsset;
}  // namespace vp

namespace vp::Vennport::Menus {

class CallbackSelectable;
class OptionSelectable;
class SimpleToggleSelectable;

using MenuCallback = std::function<void()>;

/// A question with two buttons. Once closed it can no longer act.
class ConfirmationView final : public BaseView {
 public:
  struct LocalizedArgs {
    Ref<VPLocalizedStringAsset> Header;
    Ref<VPLocalizedStringAsset> Button0;
    Ref<VPLocalizedStringAsset> Button1;
    VP_DESCRIBED(LocalizedArgs);
  };

  void Populate(const LocalizedArgs& args, MenuCallback onButton0, MenuCallback onButton1);
  void Populate(std::string_view header, std::string_view button0, std::string_view button1,
                MenuCallback onButton0, MenuCallback onButton1);

 private:
  VP_DESCRIBED(ConfirmationView);

  void Internal_Init() override;
  void Internal_OnViewClosed() override;
  void OnButton0();
  void OnButton1();

  Ref<Text> _headerText;
  Ref<CallbackSelectable> _button0;
  Ref<Text> _text0;
  Ref<CallbackSelectable> _button1;
  Ref<Text> _text1;
  MenuCallback _onButton0;
  MenuCallback _onButton1;
};

/// A message with one button. Once closed it can no longer act.
class SingleButtonView final : public BaseView {
 public:
  struct LocalizedArgs {
    Ref<VPLocalizedStringAsset> Header;
    Ref<VPLocalizedStringAsset> ButtonText;
    VP_DESCRIBED(LocalizedArgs);
  };

  void Populate(const LocalizedArgs& args, MenuCallback onButton);
  void Populate(std::string_view header, std::string_view button, MenuCallback onButton);

 private:
  VP_DESCRIBED(SingleButtonView);

  void Internal_Init() override;
  void Internal_OnViewClosed() override;
  void OnButton();

  Ref<Text> _headerText;
  Ref<CallbackSelectable> _buttonSelectable;
  Ref<Text> _buttonText;
  MenuCallback _onButton;
};

/// A question with a list of answers.
class MultipleChoiceView final : public BaseView {
 public:
  enum class Mode {
    Template,  ///< An option is copied for each choice, and lasts until the view closes.
    Fixed,     ///< Choices beyond the preset options are dropped.
  };

  struct LocalizedArgs {
    Ref<VPLocalizedStringAsset> Question;
    std::vector<Ref<VPLocalizedStringAsset>> Options;
    VP_DESCRIBED(LocalizedArgs);
  };

  /// `onSelect` gets the index of the choice.
  void Populate(const LocalizedArgs& args, std::function<void(int)> onSelect);
  void Populate(std::string_view question, const std::vector<std::string>& choices,
                std::function<void(int)> onSelect);
  bool IsTemplate() const { return _mode == Mode::Template; }

 private:
  VP_DESCRIBED(MultipleChoiceView);

  void Internal_OnViewClosed() override { DestroyActiveOptions(); }
  void DestroyActiveOptions();

  Ref<Text> _questionText;
  Mode _mode = Mode::Template;
  Ref<OptionSelectable> _template;
  Ref<Transform> _optionParent;
  std::vector<Ref<OptionSelectable>> _options;
  std::vector<Ref<OptionSelectable>> _activeOptions;
};
VP_ENUM(MultipleChoiceView::Mode, Template, Fixed);

/// A question with tick boxes and an accept button. What was ticked is not reported.
class ToggleChoiceView final : public BaseView {
 public:
  struct LocalizedArgs {
    Ref<VPLocalizedStringAsset> QuestionText;
    Ref<VPLocalizedStringAsset> AcceptButton;
    std::vector<Ref<VPLocalizedStringAsset>> ToggleChoices;
    VP_DESCRIBED(LocalizedArgs);
  };

  void Populate(const LocalizedArgs& args, MenuCallback onAcceptButton);
  void Populate(std::string_view questionText, std::string_view acceptButton,
                const std::vector<std::string>& choices, MenuCallback onAcceptButton);

 private:
  VP_DESCRIBED(ToggleChoiceView);

  void WhenWoken() override;
  void Internal_Init() override;
  void Internal_OnViewClosed() override;
  void OnAcceptButton();
  void DestroyActiveToggles();

  Ref<Text> _questionText;
  Ref<CallbackSelectable> _acceptButton;
  Ref<Text> _acceptButtonText;
  Ref<Transform> _toggleChoiceParent;
  Ref<SimpleToggleSelectable> _toggleTemplate;
  std::vector<Ref<SimpleToggleSelectable>> _activeToggles;
  MenuCallback _onAcceptButton;
};

}  // namespace vp::Vennport::Menus
