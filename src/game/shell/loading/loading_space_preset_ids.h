#pragma once

#include "engine/base/enum.h"

namespace vp {

/// The looks of the loading space, by the chapter that it leads to.
enum class LoadingSpacePresetIDs {
  PlazaMain,
  Topiary,
  Rezovudov,
  PlazaDestroyed,
  UpperOffices,
  BoardPrison,
  COUNT
};
VP_ENUM(LoadingSpacePresetIDs, PlazaMain, Topiary, Rezovudov, PlazaDestroyed, UpperOffices,
        BoardPrison, COUNT);

}  // namespace vp
