#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Marks the goods that must not leave the pawn shop.
class PawnShopDisplayObject final : public Component {
 public:
  void IndividualReset(float seconds);

 private:
  VP_DESCRIBED(PawnShopDisplayObject);
};

}  // namespace vp
