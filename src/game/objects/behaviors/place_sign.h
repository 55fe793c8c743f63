#pragma once

#include <optional>
#include <vector>

#include "engine/scene/component.h"

namespace vp {

enum class VPSpaces;
class Text;
class Transform;
struct Ray;

/// A sign's board names its place on both faces: the back's lines take the front's words, so that
/// a player who comes from behind reads it as well.
class PlaceSign final : public Component {
 public:
  /// How far along the line, within `length`, a ball of `radius` first meets the board of a sign in
  /// the world, outside the mech: the view behind the mech comes in before a board rather than
  /// show its back at close quarters. A board stands in the way of nothing else; it has no
  /// collider, and the mech walks through it.
  static std::optional<float> FindBoardAlong(const Ray& line, float length, float radius);
  /// The boards of the active signs in a space, the world's or the mech's interior, each the unit
  /// box scaled to its size.
  static std::vector<Ref<Transform>> GetBoardsIn(VPSpaces space);

 private:
  VP_DESCRIBED(PlaceSign);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  /// The mech's interior for a sign among its rooms, whose coordinates are the interior's; the
  /// world's otherwise.
  VPSpaces GetSpace() const;

  Ref<Text> _name;
  Ref<Text> _detail;
  Ref<Text> _backName;
  Ref<Text> _backDetail;
  Ref<Transform> _board;  // a box of its own size, scaled from the unit box

  static inline std::vector<Ref<PlaceSign>> _shown;    // the enabled signs outside the mech
  static inline std::vector<Ref<PlaceSign>> _enabled;  // all the enabled signs
};

}  // namespace vp
