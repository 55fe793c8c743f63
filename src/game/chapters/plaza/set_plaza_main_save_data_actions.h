#pragma once

#include "game/shell/save/records/plaza_save_data.h"
#include "game/story/sequences/sequence_hooks.h"

namespace vp {

/// Records in the plaza's save when the sequence on its object begins and ends.
class SetPlazaMainSaveDataActions final : public BaseSequenceEventListener {
 private:
  VP_DESCRIBED(SetPlazaMainSaveDataActions);

  void OnSequenceStarted() override;
  void OnSequenceAborted() override {}
  void OnSequenceCompleted() override;

  PlazaMainSaveData::PlazaSequences _sequenceKey = PlazaMainSaveData::PlazaSequences::Upload;
};

}  // namespace vp
