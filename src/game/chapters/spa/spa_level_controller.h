#pragma once

#include "engine/scene/component.h"

namespace vp {

class DaverudNpc;
class VPSpawnPoint;

/// The hub of the spa scene: the chapter's checkpoint, which only moves forward, and the references
/// that the spa's sequences share.
class SpaLevelController final : public Component {
 public:
  /// The spa checkpoint; there is no member 40.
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

  static inline Ref<SpaLevelController> i;

  /// Whose dialogue source plays the locker and larva-fight lines.
  Ref<DaverudNpc> daverud;
  /// Raised by a locker's larva spawner as its larvae come out, and once they are all defeated.
  Event<> OnLarvaeSpawn;
  Event<> OnLarvaeDie;

  /// The saved checkpoint.
  Sequence CurrentSaveDataSequence() const { return activeSequence; }
  /// Where the steam room's song sends the player back to.
  Ref<VPSpawnPoint> PostASMRSpawnPoint() const { return _steamroomSpawnPoint; }
  bool HotYogaMainSequenceCompleted() const { return hotYogaMainSequenceCompleted; }
  /// Moves the checkpoint forward; an earlier one is refused with a warning.
  void SetNewActiveSequence(Sequence newSequence);

 private:
  VP_DESCRIBED(SpaLevelController);

  void WhenWoken() override { i = this; }
  void WhenDestroyed() override;

  Ref<VPSpawnPoint> _steamroomSpawnPoint;
  // TODO(spa): the checkpoint and the hot-yoga flag are read from and kept in the spa's save
  // record.
  Sequence activeSequence = Sequence::asmr;
  bool hotYogaMainSequenceCompleted = false;
};
VP_ENUM(SpaLevelController::Sequence, asmr, steamroom, lockers, derud, scrunch, climbing, yoga,
        meditation, batteryHallway, stadium, boss, upload);

}  // namespace vp
