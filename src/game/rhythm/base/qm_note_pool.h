#pragma once

#include <deque>
#include <vector>

#include "engine/scene/component.h"

namespace vp {

class QMNoteObject;

/// Idle note objects of one kind, lent first in, first out.
class QMNotePool final : public Component {
 public:
  /// Makes `poolSize` inactive clones of the prototype under `parent`.
  void InitializePool(int poolSize, Ref<QMNoteObject> prototype, Ref<Transform> parent);
  /// Takes the authored objects, in list order, as the pool; their count is its size.
  void InitializePoolFromExistingList(const std::vector<Ref<QMNoteObject>>& existingList,
                                      Ref<QMNoteObject> prototype, Ref<Transform> parent);
  bool CanRent() const { return !_noteBehaviourPool.empty(); }
  /// An empty pool clones one more, with a warning. The object stays inactive until initialised.
  Ref<QMNoteObject> Rent();
  /// Queues it last; a hiding pool first parks it inactive under the pool's parent.
  void Return(Ref<QMNoteObject> noteObject);

  bool ShouldHideObjectOnReturn = true;

 private:
  VP_DESCRIBED(QMNotePool);

  void Park(QMNoteObject& noteObject);
  void QueueNewClone();

  int _poolSize = 32;
  std::deque<Ref<QMNoteObject>> _noteBehaviourPool;
  Ref<QMNoteObject> _prototype;
  Ref<Transform> _noteBehaviourPoolParent;
};

}  // namespace vp
