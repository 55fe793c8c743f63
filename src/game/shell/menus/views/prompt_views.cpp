/*
 * Fills reusable prompt views with texts and callbacks, and passes button presses on to the code
 * that asked. In each view the Populate overload for localized assets resolves them to strings and
 * hands over to the string overload, which does the work. Internal_Init hooks up the fixed
 * buttons, and closing a view unhooks them and destroys the copies made for its choices.
 * MultipleChoiceView has no buttons of its own to hook up: it gives each option its index and the
 * callback.
 */
#include "game/shell/menus/views/prompt_views.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/dialogue/localization/vp_localized_string_asset.h"
#include "game/shell/menus/selectables/buttons.h"
#include "game/shell/menus/selectables/toggles.h"

namespace vp::Vennport::Menus {
namespace {

using VPLocalizedStringAssetExtensions::GetLocalizedStrings;

/// By value, since the callback may fill its view anew.
void CallIfSet(MenuCallback callback) {
  // An empty callback is allowed: the press then does nothing.
  if (callback) callback();
}

}  // namespace

VP_DESCRIBE(ConfirmationView::LocalizedArgs) { VP_FIELDS(Header, Button0, Button1); }
VP_DESCRIBE(ConfirmationView, BaseView) {
  VP_FIELDS(_headerText, _button0, _text0, _button1, _text1);
}

void ConfirmationView::Populate(const LocalizedArgs& args, MenuCallback onButton0,
                                MenuCallback onButton1) {
  // The assets are read once, here, so the view keeps the texts as they were at the time of this
  // call. Each asset reference must be set, since it is followed without a check.
  Populate(args.Header->GetLocalizedString(), args.Button0->GetLocalizedString(),
           args.Button1->GetLocalizedString(), std::move(onButton0), std::move(onButton1));
}

void ConfirmationView::Populate(std::string_view header, std::string_view button0,
                                std::string_view button1, MenuCallback onButton0,
                                MenuCallback onButton1) {
  _headerText->SetText(header);
  _text0->SetText(button0);
  _text1->SetText(button1);
  // Replaces whatever an earlier Populate left, so a press reaches only the latest caller.
  _onButton0 = std::move(onButton0);
  _onButton1 = std::move(onButton1);
}

void ConfirmationView::Internal_Init() {
  _button0->OnSelectCallback.AddUnique(*this, &ConfirmationView::OnButton0);
  _button1->OnSelectCallback.AddUnique(*this, &ConfirmationView::OnButton1);
}

// Drops the listeners as well as the callbacks, which also frees what the callbacks captured. A
// view that is to be used again needs a new Populate.
void ConfirmationView::Internal_OnViewClosed() {
  _button0->OnSelectCallback.Clear();
  _button1->OnSelectCallback.Clear();
  _onButton0 = nullptr;
  _onButton1 = nullptr;
}

void ConfirmationView::OnButton0() { CallIfSet(_onButton0); }
void ConfirmationView::OnButton1() { CallIfSet(_onButton1); }

VP_DESCRIBE(SingleButtonView::LocalizedArgs) { VP_FIELDS(Header, ButtonText); }
VP_DESCRIBE(SingleButtonView, BaseView) { VP_FIELDS(_headerText, _buttonSelectable, _buttonText); }

void SingleButtonView::Populate(const LocalizedArgs& args, MenuCallback onButton) {
  Populate(args.Header->GetLocalizedString(), args.ButtonText->GetLocalizedString(),
           std::move(onButton));
}

void SingleButtonView::Populate(std::string_view header, std::string_view button,
                                MenuCallback onButton) {
  _headerText->SetText(header);
  _buttonText->SetText(button);
  _onButton = std::move(onButton);
}

void SingleButtonView::Internal_Init() {
  _buttonSelectable->OnSelectCallback.AddUnique(*this, &SingleButtonView::OnButton);
}

void SingleButtonView::Internal_OnViewClosed() {
  _buttonSelectable->OnSelectCallback.Clear();
  _onButton = nullptr;
}

void SingleButtonView::OnButton() { CallIfSet(_onButton); }

VP_DESCRIBE(MultipleChoiceView::LocalizedArgs) { VP_FIELDS(Question, Options); }
VP_DESCRIBE(MultipleChoiceView, BaseView) {
  VP_FIELDS(_questionText, _mode, _template, _optionParent, _options);
}

void MultipleChoiceView::Populate(const LocalizedArgs& args, std::function<void(int)> onSelect) {
  Populate(args.Question->GetLocalizedString(), GetLocalizedStrings(args.Options),
           std::move(onSelect));
}

void MultipleChoiceView::Populate(std::string_view question,
                                  const std::vector<std::string>& choices,
                                  std::function<void(int)> onSelect) {
  // The question text is optional in this view; the options work without it.
  if (_questionText) _questionText->SetText(question);
  if (IsTemplate()) {
    // Old copies go first even when the number of choices is unchanged. The loop below counts from
    // an empty list, so three choices give exactly three new copies.
    DestroyActiveOptions();
    while (_activeOptions.size() < choices.size()) {
      _activeOptions.push_back(Instantiate(_template, _optionParent));
    }
  }

  // Copies in template mode, the preset options otherwise. The loop below treats both alike.
  const std::vector<Ref<OptionSelectable>>& options = IsTemplate() ? _activeOptions : _options;
  for (int i = 0; i < std::ssize(options); ++i) {
    // With three preset options and two choices, options 0 and 1 are filled and option 2 is
    // switched off. With four choices the loop ends at the third option, so index 3 is never
    // offered. In template mode both counts are equal.
    const bool isUsed = i < std::ssize(choices);
    options[i]->SetActive(isUsed);
    if (isUsed) options[i]->Populate(choices[i], i, onSelect);
  }
}

void MultipleChoiceView::DestroyActiveOptions() {
  // The member list is emptied before the first copy is destroyed, so it never holds options that
  // are on their way out. Calling this with no copies does nothing.
  for (Ref<OptionSelectable> option : std::exchange(_activeOptions, {})) {
    if (option) Destroy(option->GetSceneObject());
  }
}

VP_DESCRIBE(ToggleChoiceView::LocalizedArgs) {
  VP_FIELDS(QuestionText, AcceptButton, ToggleChoices);
}
VP_DESCRIBE(ToggleChoiceView, BaseView) {
  VP_FIELDS(_questionText, _acceptButton, _acceptButtonText, _toggleChoiceParent, _toggleTemplate);
}

// The template is only a pattern to copy, so its root object is hidden before the view is used.
void ToggleChoiceView::WhenWoken() {
  _toggleTemplate->GetRoot()->GetSceneObject()->SetActive(false);
}

void ToggleChoiceView::Populate(const LocalizedArgs& args, MenuCallback onAcceptButton) {
  Populate(args.QuestionText->GetLocalizedString(), args.AcceptButton->GetLocalizedString(),
           GetLocalizedStrings(args.ToggleChoices), std::move(onAcceptButton));
}

void ToggleChoiceView::Populate(std::string_view questionText, std::string_view acceptButton,
                                const std::vector<std::string>& choices,
                                MenuCallback onAcceptButton) {
  _onAcceptButton = std::move(onAcceptButton);
  // Without this, filling the view twice would add the new toggles below the old ones.
  DestroyActiveToggles();
  if (_questionText) _questionText->SetText(questionText);
  if (_acceptButtonText) _acceptButtonText->SetText(acceptButton);
  for (const std::string& choice : choices) {
    const auto toggle = BaseSelectableExtensions::GetCopy(_toggleTemplate, _toggleChoiceParent);
    // The template was switched off on waking, so its copy has to be switched on to be seen.
    toggle->GetRoot()->GetSceneObject()->SetActive(true);
    toggle->Populate(choice);
    _activeToggles.push_back(toggle);
  }
}

void ToggleChoiceView::Internal_Init() {
  _acceptButton->OnSelectCallback.AddUnique(*this, &ToggleChoiceView::OnAcceptButton);
}

void ToggleChoiceView::Internal_OnViewClosed() {
  // Removes only this view's listeners, where the other views clear the button's whole list.
  _acceptButton->OnSelectCallback.RemoveAll(*this);
  DestroyActiveToggles();
}

void ToggleChoiceView::OnAcceptButton() { CallIfSet(_onAcceptButton); }

// Serves both a refill and the closing of the view; the list is empty afterwards in either case.
void ToggleChoiceView::DestroyActiveToggles() {
  for (Ref<SimpleToggleSelectable> toggle : std::exchange(_activeToggles, {})) {
    BaseSelectableExtensions::SafeDestroy(toggle);
  }
}

}  // namespace vp::Vennport::Menus
