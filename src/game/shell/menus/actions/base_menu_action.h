#pragma once

#include "engine/scene/component.h"

namespace vp::Vennport::Menus {

/// What a button does to the game. It runs without an owner, and so may outlast the menu.
class BaseMenuAction : public Component {
 public:
  virtual Routine DoAction() = 0;
};

}  // namespace vp::Vennport::Menus
