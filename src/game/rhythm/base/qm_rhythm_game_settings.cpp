/*
 * Builds a lookup from note type to prototype out of the authored list, and answers from it.
 * ValidateAndBuildCache has to succeed before GetNoteObjectFromData gives anything but null.
 */
#include "game/rhythm/base/qm_rhythm_game_settings.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/content/class_info.h"
#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(QMRhythmGameSettings, Asset) {
  VP_FIELDS(_noteObjectPrototypes, _distanceBetweenBeatsMeters);
}

bool QMRhythmGameSettings::ValidateAndBuildCache() {
  // The settings are an asset that outlives its stage: a stage loaded again builds the cache anew
  // instead of finding its own entries there.
  notePrototypeDictionary.clear();
  // Stays false until the loop ends well. After a failure lookups are refused, though the entries
  // accepted so far can still be read through NotePrototypeDictionary.
  _isDictionaryInitialized = false;
  for (const Ref<QMNoteObject> prototype : _noteObjectPrototypes) {
    if (!prototype) {
      Log::Error("null prototype");
      return false;
    }
    const NoteDataType type = prototype->GetNoteDataType();
    if (!type) {
      Log::Error("{0} null noteDataType", prototype->GetLabel());
      return false;
    }
    // Lookups stop at the first match, so a second prototype of one type could never be found.
    if (std::ranges::any_of(notePrototypeDictionary,
                            [&](const auto& entry) { return entry.first == type; })) {
      Log::Error("Cache NotePrototypeDictionary already contains {0}", type->GetName());
      return false;
    }
    notePrototypeDictionary.emplace_back(type, prototype);
  }
  _isDictionaryInitialized = true;
  return true;
}

Ref<QMNoteObject> QMRhythmGameSettings::GetNoteObjectFromData(NoteDataType noteDataType) const {
  if (!_isDictionaryInitialized) {
    Log::Error("Note object dictionary is uninitialized");
    return nullptr;
  }
  for (const auto& [type, prototype] : notePrototypeDictionary) {
    if (type == noteDataType) return prototype;
  }
  // Unlike the uninitialised case, an unknown type gives null without an error.
  return nullptr;
}

}  // namespace vp
