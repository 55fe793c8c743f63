#pragma once

#include "engine/base/enum.h"

namespace vp {

/// How a placed sound fades between its source's least and greatest distance.
enum class RolloffMode {
  Logarithmic,  ///< Halves with each doubling of distance, and fades no more past the greatest.
  Linear,       ///< Reaches silence at the greatest distance.
  Custom,       ///< By a curve over distance / greatest distance.
};
VP_ENUM(RolloffMode, Logarithmic, Linear, Custom);

}  // namespace vp
