#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/rhythm/base/qm_note_object.h"

namespace vp {

class QMNotePool;

/// The scene's pools of note objects, one for each kind, found by the type of note they show.
class QMNotePoolManager final : public Component {
 public:
  /// Pools of the objects authored under each kind's pool; the game's way.
  void SetupPoolsFromSerialization(Ref<QMRhythmGameSettings> settings);
  /// Pools of clones of the settings' prototypes, which stay where they are when returned.
  void SetupPoolsFromInstantiation(Ref<QMRhythmGameSettings> settings);

  /// False, with an error, when no pool shows the record's type.
  bool CanRent(const QMNoteData& noteData) const;
  Ref<QMNoteObject> Rent(const QMNoteData* noteData);
  Ref<QMNoteObject> Rent(NoteDataType noteDataType);
  void Return(Ref<QMNoteObject> noteObject);

 private:
  VP_DESCRIBED(QMNotePoolManager);

  struct Kind {
    std::vector<Ref<QMNoteObject>>& alreadyInstantiated;
    Ref<QMNotePool> pool;
    Ref<QMNoteObject> prototype;
  };

  void SetUpKindFromScene(const Kind& kind);
  Ref<QMNotePool> FindPool(NoteDataType type) const;
  void ValidateSettings(QMRhythmGameSettings& settings) const;

  std::vector<Ref<QMNoteObject>> _alreadyInstantiatedTouchNoteObjects;
  Ref<QMNotePool> _touchNotePool;
  Ref<QMNoteObject> _touchNotePrototype;
  std::vector<Ref<QMNoteObject>> _alreadyInstantiatedTunnelNoteObjects;
  Ref<QMNotePool> _tunnelNotePool;
  Ref<QMNoteObject> _tunnelNotePrototype;
  std::vector<Ref<QMNoteObject>> _alreadyInstantiatedWallNoteObjects;
  Ref<QMNotePool> _wallNotePool;
  Ref<QMNoteObject> _wallNotePrototype;
  std::vector<Ref<QMNoteObject>> _alreadyInstantiatedSplineNoteObjects;
  Ref<QMNotePool> _splineNotePool;
  Ref<QMNoteObject> _splineNotePrototype;
  std::vector<Ref<QMNoteObject>> _alreadyInstantiatedSplineNotePointObjects;
  Ref<QMNotePool> _splineNotePointPool;
  Ref<QMNoteObject> _splineNotePointPrototype;

  /// Empty until a set-up; in the order of set-up.
  std::vector<std::pair<NoteDataType, Ref<QMNotePool>>> _poolDictionary;
  bool isSetUp = false;
};

}  // namespace vp
