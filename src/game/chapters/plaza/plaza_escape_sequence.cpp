#include "game/chapters/plaza/plaza_escape_sequence.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(PlazaEscapeSequence, VPScriptedSequence) { VP_OPERATIONS(SetLoadedData); }

void PlazaEscapeSequence::SetLoadedData(int index, int branch) {
  startingIndex = index;
  startingBranch = branch;
  shouldLoadOnEnable = index > 0;
}

}  // namespace vp
