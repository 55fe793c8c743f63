#pragma once

#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/component.h"

namespace vp {

class BoardPrisonZozivoSequence;
class TimelinePlayer;

/// Plays the scenes of the prison's rooms, one section of the prison timeline each, one at a time.
class BoardPrisonTimelineController final : public Component {
 public:
  enum class BoardPrisonTimelineSection {
    PrisonCell = 0,
    BreakRoom = 1,
    BreakRoomChetAttack = 2,
    ConferenceRoom = 3,
    ZavodTortureRoom = 4,
    COUNT = 5,
  };

  /// One player for each section, by the enumeration.
  std::vector<Ref<TimelinePlayer>> _TimelineSections;
  Ref<Transform> ChanelynRoot;
  Ref<Transform> WysiwygRoot;
  Ref<Transform> ConferenceRoomCharacterRoot;

  void Init();
  /// Pauses the section that played before.
  void StartSection(BoardPrisonTimelineSection section);
  bool isPlayingCurrentSection() const;
  void StopSection();

  Ref<TimelinePlayer> GetCurrentSection() const { return prisonTimelineDirector; }

 private:
  VP_DESCRIBED(BoardPrisonTimelineController);

  void WhenWoken() override { Init(); }
  Ref<TimelinePlayer> SectionPlayer(BoardPrisonTimelineSection section) const;

  Ref<TimelinePlayer> prisonTimelineDirector;
};
VP_ENUM(BoardPrisonTimelineController::BoardPrisonTimelineSection, PrisonCell, BreakRoom,
        BreakRoomChetAttack, ConferenceRoom, ZavodTortureRoom, COUNT);

/// Jump entries into the prison's rooms, each forwarded to the prison's sequence.
class ZozivoPrisonSequenceStarter final : public Component {
 public:
  Ref<BoardPrisonZozivoSequence> ZozivoSequence;

  void PrisonBeginning();
  void BreakRoom();
  void BreakRoomChetTrigger();
  void ConferenceRoom();
  void InterrogationRoom();
  void LazerEscape();

 private:
  VP_DESCRIBED(ZozivoPrisonSequenceStarter);
};

}  // namespace vp
