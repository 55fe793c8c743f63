#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/npc/roommates/roommate.h"

namespace vp {

class InteriorSequenceScheduler;

/// A beat inside the mech that waits for its turn. Its owner keeps it, and reports the beat's end
/// through it. It plays once. The callbacks may outlive their owner, so they capture it by `Ref`.
class InteriorSequenceRequest {
 public:
  /// A background beat ignores enemies, and gives way to a foreground one.
  enum class InteriorSequenceType { Foreground, Background };
  using Clock = std::chrono::system_clock;

  InteriorSequenceRequest(std::string name, float priority, std::vector<Roommate> roommates,
                          std::function<void()> startSequenceCallback,
                          std::function<void()> forceEndSequenceCallback,
                          InteriorSequenceType sequenceType = InteriorSequenceType::Foreground,
                          std::function<bool()> prerequisitesFunc = nullptr);

  /// The owner's report that the beat is over. Only the first counts.
  void SetSequenceEnded();

  // For the scheduler.
  void StartInteriorSequence();
  void ForceEndInteriorSequence();

  std::string ToString() const;
  std::string InfoString() const;

  /// The queue holds one request of each name.
  std::string Name;
  /// Higher plays first.
  float Priority;
  /// These play no idle routines while the beat plays.
  std::vector<Roommate> Roommates;
  std::function<void()> StartSequenceCallback;
  /// May be empty. It should end in `SetSequenceEnded`.
  std::function<void()> ForceEndSequenceCallback;
  bool IsPlaying = false;
  bool HasEnded = false;
  InteriorSequenceType SequenceType;
  bool VerboseOutput = false;
  int RequestNumber = 0;
  Clock::time_point TimeCreated = Clock::now();
  Clock::time_point TimeStarted = Clock::time_point::min();
  /// Asked when it is the request's turn; until it holds, those behind it go first.
  std::function<bool()> ArePrerequisitesMet;
  std::weak_ptr<InteriorSequenceScheduler> iss;
};
VP_ENUM(InteriorSequenceRequest::InteriorSequenceType, Foreground, Background);

using InteriorSequenceRequestPtr = std::shared_ptr<InteriorSequenceRequest>;

}  // namespace vp
