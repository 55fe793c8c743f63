#pragma once

#include "engine/scene/component.h"

namespace vp {

class EnemyLarvaeBrain;
class LarvaeBody;

/// Turns an ordinary larva into one of the arena's contestants. Other larvae's charms and the
/// puppet's globs pass such a larva by.
class ContestLarvaeBrain final : public Component {
 public:
  enum class MinigameState { None = 0, Frenzy = 1, Discipline = 2, SingleCombat = 3 };

  Ref<EnemyLarvaeBrain> baseBrain;
  Ref<LarvaeBody> body;
  // TODO(larvae): the contest itself: idle and frenzy trees, the frenzy's puppet commands,
  // discipline and single combat.

 private:
  VP_DESCRIBED(ContestLarvaeBrain);
};
VP_ENUM(ContestLarvaeBrain::MinigameState, None, Frenzy, Discipline, SingleCombat);

}  // namespace vp
