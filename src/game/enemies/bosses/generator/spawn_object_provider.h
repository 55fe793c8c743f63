#pragma once

#include <map>
#include <vector>

#include "game/enemies/bosses/generator/spawn_object_template.h"

namespace vp {

/// The templates that a generator draws from, sorted by their category flags and picked by weight.
/// They are kept inactive under the provider.
class SpawnObjectProvider final : public Component {
 public:
  using Category = SpawnObjectTemplate::Category;
  static constexpr Category kEveryCategory = Category(-1);

  /// Builds the category table.
  void Init();
  /// Each template once, at the place of its lowest flag that the mask holds.
  std::vector<Ref<SpawnObjectTemplate>> GetPotentialSpawns(Category categoryMask);
  /// Null, with an error, when no template matches.
  Ref<SpawnObjectTemplate> GetRandomTemplate(Category categoryMask);
  /// Every template on this object and below it, inactive ones too.
  void RepopulateWithChildTemplates();
  void DebugRefresh() { RepopulateWithChildTemplates(); }

 private:
  VP_DESCRIBED(SpawnObjectProvider);

  void WhenWoken() override;

  std::vector<Ref<SpawnObjectTemplate>> _spawnTemplates;
  std::map<Category, std::vector<Ref<SpawnObjectTemplate>>> _categorizedTemplates;
  std::vector<Category> _allCategories;
};

}  // namespace vp
