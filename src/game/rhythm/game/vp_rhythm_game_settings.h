#pragma once

#include "game/rhythm/base/qm_rhythm_game_settings.h"

namespace vp {

class SplineNotePointObject;

/// The rhythm settings of the game: the base's prototypes and scale, and the bead that spline notes
/// clone when they do not rent one.
class VPRhythmGameSettings final : public QMRhythmGameSettings {
 public:
  Ref<SplineNotePointObject> SplineNotePointObjectPrototype() const {
    return _splineNotePointObjectPrototype;
  }

 private:
  VP_DESCRIBED(VPRhythmGameSettings);

  Ref<SplineNotePointObject> _splineNotePointObjectPrototype;
};

}  // namespace vp
