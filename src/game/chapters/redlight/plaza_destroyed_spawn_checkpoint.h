#pragma once

#include "game/mech/spawn/vp_spawn_point.h"
#include "game/shell/save/records/plaza_save_data.h"

namespace vp {

/// A spawn point of the destroyed plaza that the district's save remembers by name.
class PlazaDestroyedSpawnCheckpoint final : public VPSpawnPoint {
 public:
  using Checkpoint = PlazaDestroyedSaveData::Checkpoint;

  Checkpoint GetMyCheckpoint() const { return _myCheckpoint; }
  /// "pdsc_" and the checkpoint's name.
  std::string GetKey() const override;
  /// Has the destroyed plaza's save remember this point.
  void SetCheckpoint();

 private:
  VP_DESCRIBED(PlazaDestroyedSpawnCheckpoint);

  Checkpoint _myCheckpoint = Checkpoint::NONE;
};

}  // namespace vp
