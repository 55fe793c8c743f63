#pragma once

#include <vector>

#include "engine/math/geometry.h"
#include "engine/scene/component.h"

namespace vp {

class Renderer;
class Transform;

/// Behind the possessed mech at a desk, the view looks over the mech's head at what lies before it.
/// Tilted down to what stands at the mech's feet or on a desk before it, the middle of the view
/// runs through the mech's own body, which would hide what the dot is on: while it does, the parts
/// of the body that the line of sight passes through are not drawn, and the rest of the body and
/// the tools that the arms hold are. So too for the line of sight to what the claw would take,
/// which may lie a little beside the dot: a phone on a desk right before the mech lay behind its
/// head while the bar offered to take it; and for the lines to the enemies near by that have the
/// mech in their sights.
class FlatScreenMechBodyHider final : public Component {
 public:
  bool IsHidingTheBody() const { return !_hidden.empty(); }
  /// Whether this part of the body is not drawn for the view's sake.
  bool IsHiding(const Renderer& part) const;

 private:
  VP_DESCRIBED(FlatScreenMechBodyHider);

  void AfterFrame() override;
  void WhenDisabled() override;

  /// A line of sight from the eye, as far as what it sees.
  struct Sight {
    Ray line;
    float length = 0.0f;
  };

  /// The lines of sight that the body must not hide: the middle of the view's, and the one to what
  /// the claw would take.
  std::vector<Sight> LinesOfSight() const;
  /// Adds the line to each enemy near enough that has the mech in its sights.
  void AddTheLinesToTheEnemies(std::vector<Sight>& sights) const;
  /// Whether the line of sight meets the part's shape before its end; for a part hidden already,
  /// whether it meets it anywhere within a margin round the line.
  bool StandsBefore(const Ref<Renderer>& part, const Sight& sight) const;
  /// Draws the body, but for the parts in `before`, and the mech's eye only while it is all drawn.
  void HideOnly(const std::vector<Ref<Renderer>>& before);
  void HideAll();
  void Show();

  Ref<Transform> _eye;                // the view's camera
  Ref<Transform> _body;               // the drawn body, without the tools
  std::vector<Ref<Renderer>> _parts;  // the body's, found again each frame
  std::vector<Ref<Renderer>> _eyeParts;
  std::vector<Ref<Renderer>> _hidden;  // what this hid, and so shows again
};

}  // namespace vp
