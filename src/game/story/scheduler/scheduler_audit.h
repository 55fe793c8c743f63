#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace vp {

class InteriorSequenceScheduler;

/// For pacing the story: how long the windows are in which a foreground beat could start, and which
/// conditions keep them shut.
class SchedulerAudit {
 public:
  /// Once a frame.
  void Step(const InteriorSequenceScheduler& scheduler);
  std::string ComposeReport() const;

 private:
  void NoteStatus(bool canPlay);

  bool currentlyCanPlayForegroundSequence = false;
  std::chrono::system_clock::time_point timeSinceLastStatusChange =
      std::chrono::system_clock::now();
  std::vector<std::string> timeChangeLog;
  // Lengths in wall-clock seconds.
  std::vector<float> openWindows;
  std::vector<float> closedWindows;

  // The frame time for which each condition held.
  float _timeTotalNoExteriorSequencePlaying = 0.0f;
  float _timeTotalNoInternalSequencePlaying = 0.0f;
  float _timeTotalNoSequenceRecentlyPlayed = 0.0f;
  float _timeTotalSceneNotCurrentlyLoadingOrChanging = 0.0f;
  float _timeTotalNoInteriorSequenceBlockerExists = 0.0f;
  float _timeTotalNoEnemiesAttacking = 0.0f;
  float _timeTotalPlayerIsNotInsidePilotableHeadset = 0.0f;
  float _timeTotal = 0.0f;
};

}  // namespace vp
