/*
 * Keeps the to-do list and draws one page of it on the wrist menu, with a typing effect for new
 * entries and an erasing effect for done ones. The static calls reach the live list through `I`,
 * or wait in two static vectors until `FixingTasks` replays them at wake-up or at a scene load.
 * Changes alter a task's state, and `ShowTasks` reads the states and starts the matching routine
 * for each visible row. An erased task is archived by its own routine, which then redraws the list
 * so that later entries move up.
 */
#include "game/story/tasks/task_system.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/tweens.h"
#include "game/story/wrist/venns_menu.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;
using TaskState = TaskSystem::TaskState;

constexpr int kShownRows = 5;
/// One more than is shown: a done sixth entry waits until it has moved up into view.
constexpr int kErasedRows = 6;
/// Seconds after which a task that was added out of sight leaves without being erased.
constexpr float kStaleAge = 200.0f;
constexpr float kTypeSeconds = 1.0f;
constexpr float kEraseSeconds = 1.0f;
constexpr float kPauseAfterErase = 0.6f;

// Both states lead to typing: a task added while the menu is closed stays InQueue until a redraw
// types it in.
bool AwaitsTyping(const TaskSystem::VPTask& task) {
  return task.taskState == TaskState::InQueue || task.taskState == TaskState::Animated_Added;
}

/// The first `share` of the characters of UTF-8 text, rounded down.
std::string_view LeadingShare(std::string_view text, float share) {
  // UTF-8 continuation bytes have the top bits 10, so every other byte begins a character and no
  // cut falls inside one.
  const auto startsCharacter = [](char byte) { return (byte & 0xC0) != 0x80; };
  const auto length = std::ranges::count_if(text, startsCharacter);
  int left = static_cast<int>(static_cast<float>(length) * share);
  for (size_t i = 0; i < text.size(); ++i) {
    // For "Climb!" and a share of 0.5, `left` starts at 3 and reaches zero at the fourth
    // character, which gives "Cli".
    if (startsCharacter(text[i]) && left-- == 0) return text.substr(0, i);
  }
  // With a share of 1 the count is not used up at the start of the last character, so the whole
  // text is returned.
  return text;
}

}  // namespace

VP_DESCRIBE(TaskSystem, Component) {
  VP_FIELDS(newTaskSound, completeTaskSound, tasksObjects, displayedTasks, vennsMenu);
  VP_OPERATIONS(ShowTasks, DebugAddTask, DebugTaskComplete);
  VP_OPERATION_AS("AddTask", [](TaskSystem&, AllTaksEnum task, float time, int position) {
    TaskSystem::AddTask(task, time, position);
  });
  VP_OPERATION_AS("TaskWasCompleted", [](TaskSystem&, AllTaksEnum task, float time) {
    TaskSystem::TaskWasCompleted(task, time);
  });
  VP_READOUT("taskCount", static_cast<int>(self.GetTodoTasks().size()));
  VP_READOUT("todo", [&self] {
    std::string texts;
    for (const TaskSystem::VPTaskPtr& task : self.GetTodoTasks()) texts += task->message + "\n";
    return texts;
  }());
}

void TaskSystem::AddTask(AllTaksEnum taskEnum, float addedTime, int priorityPosition) {
  if (I) {
    I->AddTaskWhenNeeded(taskEnum, addedTime, priorityPosition, true);
    return;
  }
  VPTask& request = tasksToBeAdded.emplace_back();
  request.myTaskEnum = taskEnum;
  request.timeAdded = addedTime;
  request.priority = priorityPosition;
}

void TaskSystem::TaskWasCompleted(AllTaksEnum taskEnum, float addedTime) {
  if (I) {
    I->TaskWasCompletedWhenNeeded(taskEnum, addedTime, true);
    return;
  }
  VPTask& request = tasksThatWereCompleted.emplace_back();
  request.myTaskEnum = taskEnum;
  request.timeAdded = addedTime;
}

void TaskSystem::DebugAddTask() { AddTask(AllTaksEnum::Play_croquet, Time::Now(), kAppend); }

void TaskSystem::DebugTaskComplete() { TaskWasCompleted(AllTaksEnum::Play_croquet, Time::Now()); }

void TaskSystem::WhenWoken() {
  I = this;
  _TodoTasks.clear();
  _archivedTasks.clear();
  // The texts must be in place before the waiting requests are replayed, since `AddTaskWhenNeeded`
  // looks each one up with `at`, which throws on a missing key.
  AddingAllTasks();
  FixingTasks();
  Scenes::OnLoaded().Add(*this, &TaskSystem::FixingTasks);
}

// A request is used up here, so that a later scene load cannot undo what was played since.
void TaskSystem::FixingTasks() {
  // Completions go first: each one cancels the waiting requests for the same task, so a task both
  // added and finished before the list woke is not listed.
  for (const VPTask& done : std::exchange(tasksThatWereCompleted, {})) {
    std::erase_if(tasksToBeAdded,
                  [&](const VPTask& request) { return request.myTaskEnum == done.myTaskEnum; });
    if (const int index = IndexOf(done.myTaskEnum); index >= 0) {
      _TodoTasks[index]->animation.StopIfActive();
      ArchiveTask(_TodoTasks[index]);
    }
  }
  for (const VPTask& request : std::exchange(tasksToBeAdded, {})) {
    // The last argument silences the replay even for requests stamped with a real game time.
    AddTaskWhenNeeded(request.myTaskEnum, request.timeAdded, request.priority, false);
  }
}

int TaskSystem::IndexOf(AllTaksEnum taskEnum) const {
  const auto found = std::ranges::find(_TodoTasks, taskEnum, &VPTask::myTaskEnum);
  return found == _TodoTasks.end() ? -1 : static_cast<int>(found - _TodoTasks.begin());
}

void TaskSystem::AddTaskWhenNeeded(AllTaksEnum taskEnum, float addedTime, int priorityPosition,
                                   bool playSound) {
  // A repeated request changes nothing: the position and time of the first one stand.
  if (IndexOf(taskEnum) >= 0) return;
  if (addedTime > 0.0f && playSound) newTaskSound->PlayOnSelf();

  const auto task = std::make_shared<VPTask>();
  task->myTaskEnum = taskEnum;
  task->timeAdded = addedTime;
  task->message = _AllTasksDic.at(taskEnum);
  const int length = static_cast<int>(_TodoTasks.size());
  // In a list of 3, position 9 becomes 3. `kAppend` is tested first, or the clamp would turn -1
  // into 0, the top of the list.
  const int index = priorityPosition == kAppend ? length : std::clamp(priorityPosition, 0, length);
  _TodoTasks.insert(_TodoTasks.begin() + index, task);

  if (vennsMenu->isMenuOpen && vennsMenu->isDisplayingTodo) {
    if (index < kShownRows) task->taskState = TaskState::Animated_Added;
    ShowTasks();
    // Later redraws let typing run on only for a seen task; one added out of sight has its typing
    // restarted by each redraw until it finishes.
    task->wasSeen = true;
  }
  Log::Info("{} trying to add", task->message);
}

void TaskSystem::TaskWasCompletedWhenNeeded(AllTaksEnum taskEnum, float addedTime, bool playSound) {
  const int index = IndexOf(taskEnum);
  if (index < 0) return;
  const VPTaskPtr task = _TodoTasks[index];
  // A task added out of sight at 30 and finished at 250 is 220 seconds old, so it is archived at
  // once; finished at 200, it could still wait to be erased on screen.
  const bool isStale = addedTime - task->timeAdded > kStaleAge && !task->wasSeen;
  if (index < kErasedRows && !isStale) {
    // Nothing is redrawn here: the erasing starts at the next `ShowTasks`, which also stops any
    // typing still in progress.
    task->taskState = TaskState::InCompleteQueue;
  } else {
    task->animation.StopIfActive();
    ArchiveTask(task);
  }
  if (addedTime > 0.0f && playSound) completeTaskSound->PlayOnSelf();
}

// Taking the pointer by value keeps the task alive and the comparison steady while `std::erase`
// shifts the vector that the argument may have come from.
void TaskSystem::ArchiveTask(VPTaskPtr task) {
  task->taskState = TaskState::Completed;
  _archivedTasks.push_back(task);
  std::erase(_TodoTasks, task);
  Log::Info("{}was archived", task->message);
}

void TaskSystem::ShowTasks(bool /*reconsileTask*/) {
  // The row objects, texts and check marks are parallel vectors; `at` throws if either of the
  // other two is shorter than `tasksObjects`.
  for (size_t row = 0; row < tasksObjects.size(); ++row) {
    vennsMenu->_checkDoneTODO.at(row)->SetEnabled(false);
    tasksObjects[row]->SetActive(false);
    displayedTasks.at(row)->SetText("");
  }
  // A page turned past the end of a list that has since shrunk starts it over.
  if (firstShownTask >= static_cast<int>(_TodoTasks.size())) firstShownTask = 0;
  // With `firstShownTask` at 5, entry 0 gets row -5 and entry 5 gets row 0. Entries outside rows 0
  // to 4 are not drawn, but their animations are still stopped.
  int row = -firstShownTask;
  for (const TaskSystem::VPTaskPtr& task :
       std::vector(_TodoTasks)) {  // an erase may archive at once
    // Any other animation would go on writing to a row that is no longer its own.
    const bool keepsTyping = AwaitsTyping(*task) && task->wasSeen && task->animatedRow == row;
    if (!keepsTyping) task->animation.StopIfActive();
    if (row >= 0 && row < kShownRows) ShowRow(row, task);
    ++row;
  }
}

void TaskSystem::OpenDeskPage(bool atDesk) {
  firstShownTask = 0;
  if (atDesk) {
    // Restored tasks carry -1, the same as the starting `lastOpenedTime`, so they do not count as
    // new.
    const auto isNew = [this](const VPTaskPtr& task) { return task->timeAdded > lastOpenedTime; };
    const auto found = std::ranges::find_if(_TodoTasks, isNew);
    if (found != _TodoTasks.end()) {
      // Integer division rounds down to the start of a page: entry 7 gives 7 / 5 * 5 = 5.
      firstShownTask = static_cast<int>(found - _TodoTasks.begin()) / kShownRows * kShownRows;
    }
  }
  lastOpenedTime = Time::Now();
}

bool TaskSystem::HasMorePages() const { return static_cast<int>(_TodoTasks.size()) > kShownRows; }

void TaskSystem::TurnDeskPage(int pages) {
  const int count = static_cast<int>(_TodoTasks.size());
  const int pageCount = (count + kShownRows - 1) / kShownRows;
  if (pageCount > 1) {
    const int page = firstShownTask / kShownRows + pages;
    // The added `pageCount` wraps negative pages: 12 entries make 3 pages, and one page back from
    // page 0 gives (-1 + 3) % 3 = 2, so entry 10 comes first.
    firstShownTask = (page % pageCount + pageCount) % pageCount * kShownRows;
  } else {
    firstShownTask = 0;
  }
  ShowTasks();
}

void TaskSystem::ShowRow(int row, const VPTaskPtr& task) {
  tasksObjects.at(row)->SetActive(true);
  const Ref<Text> text = displayedTasks.at(row);
  task->animatedRow = row;
  if (AwaitsTyping(*task)) {
    // An animation still active here is typing that `ShowTasks` let run on in this same row; a
    // second routine would write to the same text.
    if (task->animation.IsActive()) return;
    task->animation = Runner::AddThread(AnimatingTextIn(task, text), this);
  } else if (task->taskState == TaskState::InList) {
    text->SetText(task->message);
  } else if (task->taskState == TaskState::InCompleteQueue) {
    task->animation = Runner::AddThread(AnimateTextOut(task, text, row), this);
  }
}

Routine TaskSystem::AnimatingTextIn(VPTaskPtr task, Ref<Text> tmp) {
  tmp->SetFontStyle(FontStyle::Normal);
  co_yield ZoExtensions::zoTween(
      this, [task, tmp](float t) { tmp->SetText(LeadingShare(task->message, t)); }, kTypeSeconds);
  if (AwaitsTyping(*task)) task->taskState = TaskState::InList;  // it may be done by now
}

Routine TaskSystem::AnimateTextOut(VPTaskPtr task, Ref<Text> tmp, int index) {
  vennsMenu->_checkDoneTODO.at(index)->SetEnabled(true);
  // This is a view into the message, valid because the routine holds `task` itself.
  std::string_view shown = task->message;
  // With the timer at 0.5, a message of 10 characters shows 5. An empty message skips the loop and
  // is archived at once.
  for (float timer = kEraseSeconds; !shown.empty();) {
    timer -= Time::Delta();
    shown = LeadingShare(task->message, Math::Max(timer, 0.0f) / kEraseSeconds);
    tmp->SetText(shown);
    co_yield Wait::NextFrame();
  }
  // From here the task is out of `_TodoTasks`, so a redraw, including the one below, no longer
  // stops this routine.
  ArchiveTask(task);
  Log::Info("Trying to archive task after animation");
  co_yield Runner::SafeWaitForSeconds(kPauseAfterErase, this);
  task->taskState = TaskState::Animated_Completed;
  ShowTasks();
  Log::Info("Show Task");
}

}  // namespace vp
