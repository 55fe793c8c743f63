/*
 * Measures how time divides between windows in which a foreground beat could start and windows in
 * which none could. Step feeds two separate tallies: NoteStatus times the windows by the wall
 * clock, while the condition totals add up frame time. ComposeReport only reads both and turns
 * them into averages and shares.
 */
#include "game/story/scheduler/scheduler_audit.h"

#include <numeric>

#include "engine/scene/time.h"
#include "game/story/scheduler/debug_texts.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"

namespace vp {
namespace {

float Sum(const std::vector<float>& windows) {
  return std::accumulate(windows.begin(), windows.end(), 0.0f);
}

// A whole of zero gives 0, so a report with nothing measured doesn't divide by zero.
float Percent(float part, float whole) { return whole > 0.0f ? part / whole * 100.0f : 0.0f; }

std::string Summarize(std::string_view kind, const std::vector<float>& windows) {
  if (windows.empty()) return fmt::format("\nNo {} Windows!!!", kind);
  return fmt::format("\n{} Windows: {}, Avg Time: {}s", kind, windows.size(),
                     Sum(windows) / static_cast<float>(windows.size()));
}

}  // namespace

void SchedulerAudit::Step(const InteriorSequenceScheduler& scheduler) {
  NoteStatus(scheduler.ForegroundInteriorSequenceCanBeTriggered());

  const auto count = [](float& total, bool holds) { total += holds ? Time::Delta() : 0.0f; };
  count(_timeTotal, true);
  count(_timeTotalNoExteriorSequencePlaying, scheduler.NoExteriorSequencePlaying());
  // This also fails while a background beat plays, although a foreground one may start then, so a
  // low share here doesn't mean that the windows were shut.
  count(_timeTotalNoInternalSequencePlaying, scheduler.NoInternalSequencePlaying());
  count(_timeTotalNoSequenceRecentlyPlayed, scheduler.NoSequenceRecentlyPlayed());
  count(_timeTotalSceneNotCurrentlyLoadingOrChanging,
        scheduler.SceneNotCurrentlyLoadingOrChanging());
  count(_timeTotalNoInteriorSequenceBlockerExists, scheduler.NoInteriorSequenceBlockerExists());
  count(_timeTotalNoEnemiesAttacking, scheduler.NoEnemiesAttacking());
  count(_timeTotalPlayerIsNotInsidePilotableHeadset, scheduler.PlayerIsNotInsidePilotableHeadset());
}

void SchedulerAudit::NoteStatus(bool canPlay) {
  // A window is recorded only when it ends, so the one still running is in neither list.
  if (canPlay == currentlyCanPlayForegroundSequence) return;
  const auto now = std::chrono::system_clock::now();
  // Despite its name, timeSinceLastStatusChange is a point in time: the start of the window that
  // ends now.
  const float seconds = std::chrono::duration<float>(now - timeSinceLastStatusChange).count();
  (currentlyCanPlayForegroundSequence ? openWindows : closedWindows).push_back(seconds);
  timeChangeLog.push_back(fmt::format(
      "{}: Status Change after {} seconds, ForegroundInteriorSequenceCanBeTriggered: {}",
      SchedulerTexts::UtcTime(now), seconds, SchedulerTexts::Flag(canPlay)));
  // Changed only here, as the lines above need the old state to choose the list: after 8 seconds
  // shut, 8 goes to closedWindows.
  currentlyCanPlayForegroundSequence = canPlay;
  timeSinceLastStatusChange = now;
}

std::string SchedulerAudit::ComposeReport() const {
  const float open = Sum(openWindows);
  const float closed = Sum(closedWindows);
  std::string report = "Logs of window change:" + Summarize("Closed", closedWindows) +
                       Summarize("Open", openWindows);
  report += fmt::format("\nOpen Window %: {}%, Closed Window %: {}%", Percent(open, open + closed),
                        Percent(closed, open + closed));
  for (const std::string& line : timeChangeLog) report += "\n" + line;
  report += "\n";

  // Several conditions can hold at once, so the shares needn't add up to 100. One that held for 45
  // of 60 seconds shows 75%.
  const auto addShare = [&](std::string_view condition, float total) {
    report += fmt::format("{}: {}%\n", condition, Percent(total, _timeTotal));
  };
  addShare("NoExteriorSequencePlaying", _timeTotalNoExteriorSequencePlaying);
  addShare("NoInternalSequencePlaying", _timeTotalNoInternalSequencePlaying);
  addShare("NoSequenceRecentlyPlayed", _timeTotalNoSequenceRecentlyPlayed);
  addShare("SceneNotCurrentlyLoadingOrChanging", _timeTotalSceneNotCurrentlyLoadingOrChanging);
  addShare("NoInteriorSequenceBlockerExists", _timeTotalNoInteriorSequenceBlockerExists);
  addShare("NoEnemiesAttacking", _timeTotalNoEnemiesAttacking);
  addShare("PlayerNotInsidePilotableHeadset", _timeTotalPlayerIsNotInsidePilotableHeadset);
  return report;
}

}  // namespace vp
