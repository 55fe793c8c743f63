/*
 * After each frame the text is compared with the string last seen, and a change starts a coroutine
 * that eases the scale and position back to those recorded on waking. A second, separate component
 * only sets a bounds option on its text, once.
 */
#include "game/core/components/visuals/text_effects.h"

#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(TextPop, Component) { VP_FIELDS(_textScaleFactor); }

void TextPop::WhenWoken() {
  // Recorded once: each pop that runs to its end leaves the object here, undoing any move or
  // rescale made since waking.
  _startingScale = GetTransform()->GetLocalScale();
  _startingWorldPosition = GetTransform()->GetPosition();
  _text = FindComponent<Text>();
  if (_text) return;
  Log::Error("{}: the text component is missing", GetLabel());
  // Disabling keeps AfterFrame from using the null text.
  SetEnabled(false);
}

void TextPop::AfterFrame() {
  if (_text->GetText() == _currentString) return;
  _currentString = _text->GetText();
  if (pop.IsActive()) {
    pop.Stop();
    GetTransform()->SetLocalScale(_startingScale);
    _text->SetFontStyle(FontStyle::Bold);
  }
  pop = GlobalCoroutineContainer::AddThread(C_Pop(), this);
}

Routine TextPop::C_Pop() {
  constexpr float kStartScale = 0.6666f;
  constexpr Vec3 kStartOffset(0.0f, 0.0f, 20.0f);
  constexpr float kDeflateTime = 0.234375f;

  for (float elapsed = 0.0f; elapsed < kDeflateTime;) {
    elapsed += Time::Delta();
    const float u = elapsed / kDeflateTime;
    GetTransform()->SetLocalScale(
        Lerp(_startingScale * kStartScale, _startingScale, Easing::easeOutCubic(0.0f, 1.0f, u)));
    GetTransform()->SetPosition(Lerp(_startingWorldPosition + kStartOffset, _startingWorldPosition,
                                     Easing::easeOutQuad(0.0f, 1.0f, Math::Clamp01(u))));
    co_yield Wait::NextFrame();
  }
  // The last step usually carries u past 1. The position's input is clamped but the scale's is
  // not, so the scale is set exactly here.
  GetTransform()->SetLocalScale(_startingScale);
}

VP_DESCRIBE(VellumBoundSetter, Component) {}

void VellumBoundSetter::WhenWoken() {
  if (const Ref<Text> text = FindComponent<Text>()) text->SetUseGiantBounds(true);
}

}  // namespace vp
