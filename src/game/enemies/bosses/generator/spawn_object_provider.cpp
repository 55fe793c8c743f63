/*
 * Hides a generator's templates and sorts them by category flag, so that a spawner can ask for one
 * by mask. Init fills the table that GetPotentialSpawns reads, and GetRandomTemplate makes a
 * weighted pick from that list. The table is built on the first request if Init has not run by
 * then.
 */
#include "game/enemies/bosses/generator/spawn_object_provider.h"

#include "engine/scene/prelude.h"
#include "game/core/collections/weighted_random.h"

namespace vp {

VP_DESCRIBE(SpawnObjectProvider, Component) {
  VP_FIELDS(_spawnTemplates);
  VP_OPERATIONS(RepopulateWithChildTemplates, DebugRefresh);
}

void SpawnObjectProvider::WhenWoken() {
  for (const Ref<SpawnObjectTemplate>& spawnTemplate : _spawnTemplates) {
    if (spawnTemplate) spawnTemplate->GetSceneObject()->SetActive(false);
  }
}

void SpawnObjectProvider::Init() {
  // Ascending flag order sets the order of the results in GetPotentialSpawns. A filled list also
  // marks the table as built.
  _allCategories = {Category::General, Category::Geo,    Category::Spawner,
                    Category::Small,   Category::Medium, Category::Large};
  _categorizedTemplates.clear();
  for (const Ref<SpawnObjectTemplate>& spawnTemplate : _spawnTemplates) {
    if (!spawnTemplate) continue;
    spawnTemplate->InitializeTemplate();
    spawnTemplate->GetSceneObject()->SetActive(false);
    for (const Category category : _allCategories) {
      // A template goes into the list of each flag it carries: General with Small (1 + 8 = 9)
      // lands in two lists, and one with no flag in none.
      if (HasAny(spawnTemplate->GetMyCategory(), category)) {
        _categorizedTemplates[category].push_back(spawnTemplate);
      }
    }
  }
}

std::vector<Ref<SpawnObjectTemplate>> SpawnObjectProvider::GetPotentialSpawns(
    Category categoryMask) {
  // Later changes to _spawnTemplates do not show here until Init runs again.
  if (_allCategories.empty()) Init();
  std::vector<Ref<SpawnObjectTemplate>> spawns;
  for (const Category category : _allCategories) {
    if (!HasAny(categoryMask, category)) continue;
    const auto entry = _categorizedTemplates.find(category);
    if (entry == _categorizedTemplates.end()) continue;
    for (const Ref<SpawnObjectTemplate>& spawnTemplate : entry->second) {
      // A template with several matching flags, or one entered twice in _spawnTemplates, must
      // count once, or its chance in the weighted pick would grow.
      if (std::ranges::count(spawns, spawnTemplate) == 0) spawns.push_back(spawnTemplate);
    }
  }
  return spawns;
}

Ref<SpawnObjectTemplate> SpawnObjectProvider::GetRandomTemplate(Category categoryMask) {
  const std::vector<Ref<SpawnObjectTemplate>> spawns = GetPotentialSpawns(categoryMask);
  // Callers have to handle the null, which a mask without matching templates produces.
  if (spawns.empty()) {
    Log::Error("No potential spawns! Dorv Check Ur Flags!");
    return nullptr;
  }
  return WeightedRandom::GetWeightedRandom(spawns);
}

void SpawnObjectProvider::RepopulateWithChildTemplates() {
  _spawnTemplates =
      GetSceneObject()->FindAllInChildren<SpawnObjectTemplate>(Search::IncludeInactive);
}

}  // namespace vp
