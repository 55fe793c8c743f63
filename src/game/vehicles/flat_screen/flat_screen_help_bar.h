#pragma once

#include <optional>
#include <string>

#include "engine/base/function_ref.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"
#include "game/mech/body_mode.h"

namespace vp {

class Renderer;
class Text;
class UiRect;

/// The line of key names along the top of a flat-screen view, kept to one line, under the eye or
/// the camera that it belongs to: the controls that the moment needs, in the body of `_body`, named
/// as the active input names them. While a world panel lies behind it, the line goes to the bottom
/// of the view; while one lies behind that place too, it hides.
class FlatScreenHelpBar final : public Component {
 public:
  /// The line as it reads now; empty without a flat-screen input.
  std::string ComposeHints() const;

 private:
  VP_DESCRIBED(FlatScreenHelpBar);

  void WhenWoken() override;
  void AfterFrame() override;
  /// Shows the line in the strip's one line, in a smaller type where the full size would wrap.
  void FitOnOneLine(const std::string& line);

  /// What the view shows of the bar's rectangle at a local height, from 0 to 1 across the view;
  /// nothing when it is behind the eye.
  std::optional<Rect> OnView(float localY) const;
  /// The same for a rectangle whose corners `toEye` takes into the frame of the bar's parent.
  std::optional<Rect> SeenFromEye(const UiRect& rect, FunctionRef<Vec3(Vec3)> toEye) const;
  bool IsOverAPanel(const std::optional<Rect>& onView) const;
  void Show(bool isShown);

  BodyMode _body = BodyMode::Data;
  Ref<Text> _text;
  Ref<Renderer> _strip;

  float _fullFontSize = 0.0f;
  float _topY = 0.0f;  // the local height at the top of the view; the bottom one mirrors it
};

}  // namespace vp
