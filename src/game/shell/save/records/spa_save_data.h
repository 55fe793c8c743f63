#pragma once

#include "game/shell/save/save_data_object.h"

// The records of the spa, and of the walk that follows it.

namespace vp {

struct SpaSaveData final : SceneSaveData<SpaSaveData> {
  static constexpr char kTypeName[] = "SpaSaveData";

  enum class Sequence {
    asmr = 0,
    steamroom = 10,
    lockers = 20,
    derud = 30,
    scrunch = 50,
    climbing = 60,
    yoga = 70,
    meditation = 80,
    batteryHallway = 81,
    stadium = 90,
    boss = 100,
    upload = 110,
  };

  Sequence activeSequence = Sequence::asmr;
  bool hotYogaMainSequenceCompleted = false;

  /// A checkpoint that is none, from a damaged file, gives way to the highest one below it, or to
  /// the first that the record's flag and finished sequences are had at, such as the yoga room
  /// where hot yoga is done already, with a warning.
  void Repair();

  VP_DESCRIBED(SpaSaveData);
};
VP_ENUM(SpaSaveData::Sequence, asmr, steamroom, lockers, derud, scrunch, climbing, yoga, meditation,
        batteryHallway, stadium, boss, upload);

struct RezovudovAutowalkSaveData final : SceneSaveData<RezovudovAutowalkSaveData> {
  static constexpr char kTypeName[] = "RezovudovAutowalkSaveData";

  enum class ActiveSequence {
    IntroWakeUpRezovudov,
    RezovudovAside,
    DaverudAside,
    ApproachingPlaza,
    FinishedAll
  };

  ActiveSequence activeSequence = ActiveSequence::IntroWakeUpRezovudov;

  VP_DESCRIBED(RezovudovAutowalkSaveData);
};
VP_ENUM(RezovudovAutowalkSaveData::ActiveSequence, IntroWakeUpRezovudov, RezovudovAside,
        DaverudAside, ApproachingPlaza, FinishedAll);

}  // namespace vp
