#pragma once

#include "engine/scene/component.h"
#include "game/chapters/interior/rat_vent_id.h"

namespace vp {

/// A vent of the mech's interior out of which Zozivo can come.
// TODO(interior): the spline that he slides along, and the rest of the vent.
class RatVent final : public Component {
 public:
  using Id = RatVentId;

  Ref<Transform> EndPoint;  ///< Where he pops out.

 private:
  VP_DESCRIBED(RatVent);

  void WhenWoken() override;
  void WhenDestroyed() override;

  Id id = Id::Anonymous;
};

}  // namespace vp
