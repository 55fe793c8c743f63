#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class Renderer;
class Transform;

/// Behind the possessed mech at a desk, the view looks over the mech's head at what lies before it.
/// Tilted down to what stands at the mech's feet or on a desk before it, the middle of the view
/// runs through the mech's own body, which would hide what the dot is on: while it does, the body
/// is not drawn, and the tools that the arms hold are.
class FlatScreenMechBodyHider final : public Component {
 public:
  bool IsHidingTheBody() const { return !_hidden.empty(); }

 private:
  VP_DESCRIBED(FlatScreenMechBodyHider);

  void AfterFrame() override;
  void WhenDisabled() override;

  /// Whether the middle of the view meets the body's bounds, or comes near them, seen from the eye
  /// looking down.
  bool IsTheDotBehindTheBody();
  void Hide();
  void HideAll(const std::vector<Ref<Renderer>>& parts);
  void Show();

  Ref<Transform> _eye;                 // the view's camera
  Ref<Transform> _body;                // the drawn body, without the tools
  std::vector<Ref<Renderer>> _parts;   // the body's, found again each frame
  std::vector<Ref<Renderer>> _hidden;  // what this hid, and so shows again
};

}  // namespace vp
