#include "game/chapters/plaza/razoze_intro_sequence.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(RazozeIntroSequence, RazozeSequence) {}

}  // namespace vp
