#include "game/shell/input/flat_screen/flat_screen_key_text.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/shell/input/flat_screen/flat_screen_input.h"

namespace vp {
namespace {

/// Puts `name` in the place of each `token`; false when a token has no name to take.
bool Fill(std::string& text, std::string_view token, std::string_view name) {
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at)) {
    if (name.empty()) return false;
    text.replace(at, token.size(), name);
    at += name.size();
  }
  return true;
}

}  // namespace

VP_DESCRIBE(FlatScreenKeyText, Component) { VP_FIELDS(_text, _flatText, _intent, _hand); }

void FlatScreenKeyText::WhenEnabled() {
  const auto input = VPInput::instance.As<FlatScreenInput>();
  if (!input) return;
  std::string text = _flatText;
  if (Fill(text, "{key}", input->NameOfEitherHand(_intent, _hand)) &&
      Fill(text, "{move}", input->MoveControls()) && Fill(text, "{look}", input->LookControls())) {
    _text->SetText(text);
  }
}

}  // namespace vp
