/*
 * Keeps idle note objects in a queue: Rent takes from the front, and Return adds at the back.
 * Either initialiser must run first, since it supplies the prototype for further clones and the
 * parent that parked objects go to.
 */
#include "game/rhythm/base/qm_note_pool.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/rhythm/base/qm_note_object.h"

namespace vp {

VP_DESCRIBE(QMNotePool, Component) { VP_FIELDS(ShouldHideObjectOnReturn, _poolSize); }

void QMNotePool::InitializePool(int poolSize, Ref<QMNoteObject> prototype, Ref<Transform> parent) {
  _poolSize = poolSize;
  _noteBehaviourPoolParent = parent;
  _prototype = prototype;
  // Lets go of the queued references without destroying their objects.
  _noteBehaviourPool.clear();
  for (int i = 0; i < poolSize; ++i) QueueNewClone();
}

void QMNotePool::InitializePoolFromExistingList(const std::vector<Ref<QMNoteObject>>& existingList,
                                                Ref<QMNoteObject> prototype,
                                                Ref<Transform> parent) {
  _poolSize = static_cast<int>(existingList.size());
  _noteBehaviourPoolParent = parent;
  _prototype = prototype;
  _noteBehaviourPool.clear();
  for (const Ref<QMNoteObject> noteObject : existingList) {
    // Authored objects may be active or elsewhere in the scene, so they are parked like returned
    // ones.
    Park(*noteObject);
    _noteBehaviourPool.push_back(noteObject);
  }
}

Ref<QMNoteObject> QMNotePool::Rent() {
  if (_noteBehaviourPool.empty()) {
    Log::Warning("{} is out of pooled NoteBehaviour! Making a new one", GetName());
    QueueNewClone();
  }
  const Ref<QMNoteObject> noteObject = _noteBehaviourPool.front();
  _noteBehaviourPool.pop_front();
  return noteObject;
}

// Call once for each Rent: duplicates are not checked, and an object queued twice would be lent to
// two notes. When not hiding, the object stays active where it is.
void QMNotePool::Return(Ref<QMNoteObject> noteObject) {
  if (ShouldHideObjectOnReturn) {
    noteObject->OnReturn();
    // Moved first, because reparenting keeps the world pose.
    noteObject->GetTransform()->SetPosition(_noteBehaviourPoolParent->GetPosition());
    Park(*noteObject);
  }
  _noteBehaviourPool.push_back(noteObject);
}

void QMNotePool::Park(QMNoteObject& noteObject) {
  noteObject.GetTransform()->SetParent(_noteBehaviourPoolParent);
  noteObject.GetSceneObject()->SetActive(false);
}

void QMNotePool::QueueNewClone() {
  const Ref<QMNoteObject> clone = Instantiate(_prototype, _noteBehaviourPoolParent);
  clone->GetSceneObject()->SetActive(false);
  _noteBehaviourPool.push_back(clone);
}

}  // namespace vp
