#pragma once

#include "engine/scene/component.h"

namespace vp {

/// The part of a sculpture that spins, with a nut that screws off as it is turned.
// TODO(sculptures): spin, count the turns and move the nut.
class SculptureRotation final : public Component {
 public:
  float heightMovement = 0.0f;  ///< The nut's local height.
  float initialPos = 0.0f;      ///< Its lowest.
  float lastPos = 0.0f;         ///< Its highest.

 private:
  VP_DESCRIBED(SculptureRotation);
};

}  // namespace vp
