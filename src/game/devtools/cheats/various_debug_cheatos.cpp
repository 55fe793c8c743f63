#include "game/devtools/cheats/various_debug_cheatos.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(VariousDebugCheatos, Component) {}

}  // namespace vp
