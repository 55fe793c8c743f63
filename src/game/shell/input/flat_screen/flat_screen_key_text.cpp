#include "game/shell/input/flat_screen/flat_screen_key_text.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/shell/input/flat_screen/flat_screen_input.h"

namespace vp {
namespace {

constexpr std::string_view kKey = "{key}";

}  // namespace

VP_DESCRIBE(FlatScreenKeyText, Component) { VP_FIELDS(_text, _flatText, _intent); }

void FlatScreenKeyText::WhenEnabled() {
  const auto input = VPInput::instance.As<FlatScreenInput>();
  if (!input) return;
  const std::string key = input->NameOfEitherHand(_intent);
  std::string text = _flatText;
  const size_t at = text.find(kKey);
  if (key.empty() || at == std::string::npos) return;
  _text->SetText(text.replace(at, kKey.size(), key));
}

}  // namespace vp
