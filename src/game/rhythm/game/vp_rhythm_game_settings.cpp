/*
 * Describes the spline bead prototype as a field on top of the base settings.
 */
#include "game/rhythm/game/vp_rhythm_game_settings.h"

#include "engine/content/describe.h"
#include "game/rhythm/game/spline_note_point_object.h"

namespace vp {

VP_DESCRIBE(VPRhythmGameSettings, QMRhythmGameSettings) {
  VP_FIELDS(_splineNotePointObjectPrototype);
}

}  // namespace vp
