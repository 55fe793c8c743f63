#pragma once

#include "engine/behaviour/behavior_tree_task.h"
#include "game/enemies/framework/bt_body_work.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/body/larvae_perception.h"

namespace vp {

class EnemyLarvaeBrain;
class InteriorLarvaeBrain;
class LarvaeManager;

/// The footing of every larva action: it knows its larva, and whatever body task or routine it
/// registers ends with it.
class BTLarvaeAction : public BehaviorTreeAction, public BTBodyWork<LarvaeBody::TaskPtr> {
 public:
  static constexpr std::string_view k_larvaeTaskCategory = "Larvae";

  void OnAwake() override;
  /// Aborts the registered body tasks and stops the registered routines, unless the game quits.
  void OnEnd() override;

 protected:
  /// Calls the method on each raise of one of the larva's senses, until the task ends.
  template <class Task, class... Args>
  void ListenToPerception(Event<Args...> LarvaePerception::* event, void (Task::*method)(Args...)) {
    const std::weak_ptr<BehaviorTreeTask> weak = GetSelf();
    Event<Args...>& sense = (*perception).*event;
    const ListenerToken token = sense.Add(*larvae, [weak, method](Args... args) {
      if (Task* self = Resume<Task>(weak)) (self->*method)(std::forward<Args>(args)...);
    });
    listeners.push_back({perception, &sense, token});
  }
  /// A task's routines are static and hold the task weakly: the tree frees its tasks as it pleases.
  template <class T>
  static T* Resume(const std::weak_ptr<BehaviorTreeTask>& self) {
    return static_cast<T*>(self.lock().get());
  }
  template <class T>
  static T* Resume(BehaviorTreeTaskRef self) {
    return static_cast<T*>(self.Get());
  }

  Ref<EnemyLarvaeBrain> brain;
  Ref<LarvaeBody> larvae;
  Ref<LarvaePerception> perception;
  Ref<LarvaeManager> lManager;
  Ref<InteriorLarvaeBrain> interiorBrain;  ///< Only inside the mech.

 private:
  VP_DESCRIBED(BTLarvaeAction);

  struct Listener {
    Ref<LarvaePerception> senses;
    EventBase* sense;  // one of the senses' events, alive while they are
    ListenerToken token;
  };
  PooledVector<Listener> listeners;
};

/// The footing of every larva condition.
class BTLarvaeConditional : public BehaviorTreeConditional {
 public:
  static constexpr std::string_view k_larvaeTaskCategory = "Larvae";

  void OnAwake() override;

 protected:
  Ref<LarvaeBody> larvae;
  Ref<EnemyLarvaeBrain> brain;
  Ref<LarvaeManager> lManager;

 private:
  VP_DESCRIBED(BTLarvaeConditional);
};

}  // namespace vp
