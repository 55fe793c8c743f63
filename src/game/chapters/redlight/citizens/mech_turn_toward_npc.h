#pragma once

#include "engine/scene/component.h"

namespace vp {

class VPNpc;

/// Cuts to the data body, waits out a scrunch, takes the mech under scripted control and turns its
/// motion root to face the NPC over a second. The mech stays under that control until
/// `GiveMechBackFromTurn`.
Routine TurnMechTowardNpc(Ref<Component> owner, Ref<VPNpc> npc);
/// Ends the scripted control that `TurnMechTowardNpc` took.
void GiveMechBackFromTurn();

}  // namespace vp
