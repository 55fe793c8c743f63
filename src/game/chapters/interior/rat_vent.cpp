/*
 * Enters a vent in the directory under its id on waking and removes it on destruction, unless it
 * is anonymous.
 */
#include "game/chapters/interior/rat_vent.h"

#include "engine/scene/prelude.h"
#include "game/shell/globals/vp_directory.h"

namespace vp {

VP_DESCRIBE(RatVent, Component) { VP_FIELDS(id, EndPoint); }

void RatVent::WhenWoken() {
  if (id != Id::Anonymous) VPDirectory::Register(id, this);
}

void RatVent::WhenDestroyed() {
  if (id != Id::Anonymous) VPDirectory::Deregister(id, this);
}

}  // namespace vp
