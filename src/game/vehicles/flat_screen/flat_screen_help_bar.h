#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/function_ref.h"
#include "engine/input/key.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"
#include "game/mech/body_mode.h"

namespace vp {

class Renderer;
class Text;
class UiRect;

/// The key names along the top of a flat-screen view, under the eye or the camera that it belongs
/// to: the controls that the moment needs, in the body of `_body`, named as the active input names
/// them, and in the mech each arm's tool under the button that works it. The entries fill up to
/// `kMostLines` lines at full size before the type shrinks, and the strip grows to hold them. While
/// a world panel lies behind it, the bar goes to the bottom of the view; while one lies behind that
/// place too, it hides.
class FlatScreenHelpBar final : public Component {
 public:
  /// Lines that the bar takes at full size: enough for the possessed mech's every entry and what
  /// the dot adds to them in a small window, where at three the type shrank to a glance's limit.
  static constexpr int kMostLines = 5;

  /// The line as it reads now; empty without a flat-screen input.
  std::string ComposeHints() const;

  /// Why a person at the keyboard would not press the key now: the bar of the view does not name
  /// it. Nothing when it does, for Tab and Escape (the menu's, always at hand), in a menu, and
  /// where no bar is in the view or the keyboard is not the input.
  static std::optional<std::string> JudgeKey(Key key);

 private:
  VP_DESCRIBED(FlatScreenHelpBar);

  struct Composed;
  Composed Compose() const;

  void WhenWoken() override;
  void WhenDestroyed() override;
  void AfterFrame() override;
  void OnHeadsetResetStart(bool toCheckpoint);
  void OnHeadsetResetFinish(bool toCheckpoint);
  /// Shows the entries, each whole, on as few lines as hold them at full size, up to the most that
  /// the bar takes, in a smaller type where even those would not hold them.
  void FitLines(const std::vector<std::string>& entries);
  /// The bar's local height that puts its outer edge where a one-line bar at `edgeY` has it.
  float GetLocalYAt(float edgeY) const;

  /// What the view shows of the bar's rectangle at a local height, from 0 to 1 across the view;
  /// nothing when it is behind the eye.
  std::optional<Rect> OnView(float localY) const;
  /// The same for a rectangle whose corners `toEye` takes into the frame of the bar's parent.
  std::optional<Rect> SeenFromEye(const Rect& local, FunctionRef<Vec3(Vec3)> toEye) const;
  /// A panel that stands in the world shows behind that part of the view.
  bool IsOverAPanel(const std::optional<Rect>& onView) const;
  /// A sign's board near enough to be read shows behind that part of the view.
  bool IsOverASign(const std::optional<Rect>& onView) const;
  /// Whether an enemy near by that attacks the possessed mech stands behind that rectangle.
  bool IsOverAnEnemy(const std::optional<Rect>& onView) const;
  void Show(bool isShown);

  BodyMode _body = BodyMode::Data;
  Ref<Text> _text;
  Ref<Renderer> _strip;

  float _fullFontSize = 0.0f;
  float _topY = 0.0f;  // the local height at the top of the view; the bottom one mirrors it
  float _oneLineHeight = 0.0f;
  float _oneLineStripHeight = 0.0f;
  int _lineCount = 1;
  std::string _shownLine;
  /// The flying headset's last crash, said for a while after it.
  struct Crash {
    bool toCheckpoint = false;
    float until = 0.0f;
  };
  std::optional<Crash> _crash;
  /// From a crash's reset start to its finish: whether it goes to a checkpoint.
  std::optional<bool> _crashing;
};

}  // namespace vp
