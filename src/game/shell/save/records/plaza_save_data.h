/*
 * Defines one record for each state of the plaza, each saved in a file of its own. The intact
 * plaza keeps its current sequence and two flags, the escape just the shared level data. The
 * destroyed plaza keeps a checkpoint and three sub-records, which are written as part of it.
 */
#pragma once

#include "game/shell/save/records/red_light_district_save_data.h"
#include "game/shell/save/save_data_object.h"

// The records of the plaza in its three states. The destroyed plaza's checkpoints are named by
// its spawn points (PlazaDestroyedSpawnCheckpoint).

namespace vp {

struct PlazaMainSaveData final : SceneSaveData<PlazaMainSaveData> {
  static constexpr char kTypeName[] = "PlazaMainSaveData";

  enum class PlazaSequences { Upload, Intro, Croquet, Tinas, Announcement, None };

  // A new record starts at the first sequence; `None` is the last value, not the default, so it
  // has to be set explicitly.
  PlazaSequences ActiveSequence = PlazaSequences::Upload;
  bool playedCroquet = false;
  bool datedAtTinas = false;

  bool PlayedCroquet() const { return playedCroquet; }
  bool DatedAtTinas() const { return datedAtTinas; }

  VP_DESCRIBED(PlazaMainSaveData);
};
VP_ENUM(PlazaMainSaveData::PlazaSequences, Upload, Intro, Croquet, Tinas, Announcement, None);

struct PlazaEscapeSaveData final : SceneSaveData<PlazaEscapeSaveData> {
  static constexpr char kTypeName[] = "PlazaEscapeSaveData";

  VP_DESCRIBED(PlazaEscapeSaveData);
};

/// The sub-records are shared with the controllers that change them.
struct PlazaDestroyedSaveData final : SceneSaveData<PlazaDestroyedSaveData> {
  static constexpr char kTypeName[] = "PlazaDestroyedSaveData";

  // The values are not consecutive: they jump from 0 to 100 and from 103 to 200, so they cannot
  // serve as indexes into a table.
  enum class Checkpoint {
    NONE = 0,
    TucsonEntrance = 100,
    TucsonByZodidas = 101,
    TucsonOutsideMergeHotel = 102,
    TucsonByPawnShop = 103,
    PlazaOutsideTinas = 200,
    PlazaOutsideMuseum = 201,
    PlazaOutsideTopiary = 202,
    PlazaNearUpload = 203,
  };

  Checkpoint CheckpointSpawn = Checkpoint::NONE;
  // The sub-records exist from the start, so a new record can be used without null checks. A
  // controller that holds one of these pointers loses touch with the record if the pointer is
  // replaced rather than the object changed.
  std::shared_ptr<RLDArenaAdmittanceSaveData> ArenaAdmittanceSaveData =
      std::make_shared<RLDArenaAdmittanceSaveData>();
  std::shared_ptr<RLDQuestlineControllerSaveData> QuestlineSaveData =
      std::make_shared<RLDQuestlineControllerSaveData>();
  // The member hides its type's name within the struct, hence the namespace on the type.
  std::shared_ptr<vp::SecurityDeskSaveData> SecurityDeskSaveData =
      std::make_shared<vp::SecurityDeskSaveData>();

  VP_DESCRIBED(PlazaDestroyedSaveData);
};
VP_ENUM(PlazaDestroyedSaveData::Checkpoint, NONE, TucsonEntrance, TucsonByZodidas,
        TucsonOutsideMergeHotel, TucsonByPawnShop, PlazaOutsideTinas, PlazaOutsideMuseum,
        PlazaOutsideTopiary, PlazaNearUpload);

}  // namespace vp
