/*
 * Carries one beat from waiting through its start to its end. The scheduler starts it or asks it
 * to stop, the owner reports the end, and the report travels back to the scheduler through a weak
 * pointer. Two flags record the stage, and the text methods print them.
 */
#include "game/story/scheduler/interior_sequence_request.h"

#include "game/story/scheduler/debug_texts.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"

namespace vp {

using SchedulerTexts::Flag;
using SchedulerTexts::LocalTime;

InteriorSequenceRequest::InteriorSequenceRequest(std::string name, float priority,
                                                 std::vector<Roommate> roommates,
                                                 std::function<void()> startSequenceCallback,
                                                 std::function<void()> forceEndSequenceCallback,
                                                 InteriorSequenceType sequenceType,
                                                 std::function<bool()> prerequisitesFunc)
    : Name(std::move(name)),
      Priority(priority),
      Roommates(std::move(roommates)),
      StartSequenceCallback(std::move(startSequenceCallback)),
      ForceEndSequenceCallback(std::move(forceEndSequenceCallback)),
      SequenceType(sequenceType),
      ArePrerequisitesMet(std::move(prerequisitesFunc)) {
  // An empty test becomes one that holds, since the scheduler calls it without looking whether it
  // is set.
  if (!ArePrerequisitesMet) ArePrerequisitesMet = [] { return true; };
}

void InteriorSequenceRequest::SetSequenceEnded() {
  if (HasEnded) return;
  // Both flags change before the scheduler hears of the end, so listeners to its finish event see
  // an ended request.
  IsPlaying = false;
  HasEnded = true;
  if (const auto scheduler = iss.lock()) scheduler->MarkSequenceEnded(*this);
}

void InteriorSequenceRequest::StartInteriorSequence() {
  StartSequenceCallback();
  // The callback may report the end before it returns, and then the flag must stay false.
  IsPlaying = !HasEnded;
  TimeStarted = Clock::now();
}

void InteriorSequenceRequest::ForceEndInteriorSequence() {
  if (ForceEndSequenceCallback) ForceEndSequenceCallback();
}

std::string InteriorSequenceRequest::ToString() const {
  return fmt::format("{} (IsPlaying {}, HasEnded {})", Name, Flag(IsPlaying), Flag(HasEnded));
}

std::string InteriorSequenceRequest::InfoString() const {
  std::string info = fmt::format("Name: {}\nPriority: {}\nRequestNumber: {}\nTimeCreated: {}\n",
                                 Name, Priority, RequestNumber, LocalTime(TimeCreated));
  // Until the start, TimeStarted holds the clock's minimum, which is no useful date.
  if (IsPlaying || HasEnded) info += fmt::format("TimeStarted: {}\n", LocalTime(TimeStarted));
  return info + fmt::format("IsPlaying: {}\nHasEnded: {}\nSequence Type: {}", Flag(IsPlaying),
                            Flag(HasEnded), SequenceType);
}

}  // namespace vp
