#pragma once

#include <map>

#include "engine/scene/component.h"
#include "game/story/tasks/all_taks_enum.h"

namespace vp {

class Text;
class VennsMenu;
class VPAudioEvent;

/// The player's to-do list, shown on a tab of the wrist menu. It is never saved: a chapter rebuilds
/// it as it loads.
class TaskSystem final : public Component {
 public:
  using AllTaksEnum = vp::AllTaksEnum;

  enum class TaskState {
    InQueue,             ///< Listed, but not typed in yet.
    Animated_Added,      ///< Being typed in.
    InList,              ///< Drawn as plain text.
    Animated_Completed,  ///< Archived after it was erased.
    Completed,           ///< Archived.
    InCompleteQueue,     ///< Done, and waiting to be erased.
    NONE,
  };

  /// An entry of the list, or a request that waits for the list.
  struct VPTask {
    AllTaksEnum myTaskEnum{};
    TaskState taskState = TaskState::InQueue;
    float timeAdded = 0.0f;
    bool wasSeen = false;  ///< The to-do tab was on screen when it was added.
    std::string message;
    int priority = 0;         ///< The position that a waiting request asks for.
    RoutineHandle animation;  ///< What types or erases it.
    int animatedRow = -1;     ///< The row that `animation` writes to.
  };
  using VPTaskPtr = std::shared_ptr<VPTask>;

  /// The position of a task that goes last.
  static constexpr int kAppend = -1;
  /// The time of a task that is restored from a save, which makes no sound.
  static constexpr float kRestored = -1.0f;

  static inline Ref<TaskSystem> I;

  std::vector<Ref<Text>> displayedTasks;  ///< The text of each row.

  /// Lists a task unless it is listed. `addedTime` is the game time, or `kRestored`. Both calls may
  /// be made before the list exists, and then take effect when it wakes.
  static void AddTask(AllTaksEnum taskEnum, float addedTime, int priorityPosition);
  /// Does nothing for a task that is not listed.
  static void TaskWasCompleted(AllTaksEnum taskEnum, float addedTime);

  /// Redraws the rows and starts their animations. The flag has no effect.
  void ShowTasks(bool reconsileTask = false);
  /// At a desk, where the rows cannot be scrolled by a finger, the list turns a page of rows at a
  /// time (forward for a positive count, back for a negative one), wrapping round, and redraws.
  /// A list that fits its rows keeps its first page.
  void TurnDeskPage(int pages);
  /// As the menu opens: the next redraw shows the first page, or, at a desk, the page of the first
  /// task added since the list was last opened, so that a new task is in view though it was
  /// appended below the rows.
  void OpenDeskPage(bool atDesk);
  /// The entry drawn in the first row: 0 unless a desk page was turned.
  int GetFirstShownTask() const { return firstShownTask; }
  /// Whether the list holds more entries than its rows show at once.
  bool HasMorePages() const;
  void DebugAddTask();
  void DebugTaskComplete();

  /// In display order.
  const std::vector<VPTaskPtr>& GetTodoTasks() const { return _TodoTasks; }
  /// In the order in which they left the list.
  const std::vector<VPTaskPtr>& GetArchivedTasks() const { return _archivedTasks; }

 private:
  VP_DESCRIBED(TaskSystem);

  int firstShownTask = 0;
  float lastOpenedTime = -1.0f;  ///< Game time; tasks added before it have been in view.

  void WhenWoken() override;

  void AddingAllTasks();
  void FixingTasks();
  void AddTaskWhenNeeded(AllTaksEnum taskEnum, float addedTime, int priorityPosition,
                         bool playSound);
  void TaskWasCompletedWhenNeeded(AllTaksEnum taskEnum, float addedTime, bool playSound);
  void ArchiveTask(VPTaskPtr task);
  /// -1 for a task that is not listed.
  int IndexOf(AllTaksEnum taskEnum) const;

  void ShowRow(int row, const VPTaskPtr& task);
  Routine AnimatingTextIn(VPTaskPtr task, Ref<Text> tmp);
  Routine AnimateTextOut(VPTaskPtr task, Ref<Text> tmp, int index);

  static inline std::vector<VPTask> tasksToBeAdded;
  static inline std::vector<VPTask> tasksThatWereCompleted;

  Ref<VPAudioEvent> newTaskSound;
  Ref<VPAudioEvent> completeTaskSound;
  std::vector<Ref<SceneObject>> tasksObjects;  // one for each row
  Ref<VennsMenu> vennsMenu;

  std::vector<VPTaskPtr> _TodoTasks;
  std::vector<VPTaskPtr> _archivedTasks;
  std::map<AllTaksEnum, std::string> _AllTasksDic;
  std::vector<std::string> _allTasksStrings;
};
VP_ENUM(TaskSystem::TaskState, InQueue, Animated_Added, InList, Animated_Completed, Completed,
        InCompleteQueue, NONE);

}  // namespace vp
