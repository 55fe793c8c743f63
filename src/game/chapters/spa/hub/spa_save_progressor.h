#pragma once

#include "engine/scene/component.h"
#include "game/shell/save/records/spa_save_data.h"

namespace vp {

/// Moves the spa's checkpoint to the one set here when a scene event calls `ProgressSave`; the
/// checkpoint never moves back.
class SpaSaveProgressor final : public Component {
 public:
  SpaSaveData::Sequence NewActiveSequence = SpaSaveData::Sequence::asmr;

  void ProgressSave();

 private:
  VP_DESCRIBED(SpaSaveProgressor);
};

}  // namespace vp
