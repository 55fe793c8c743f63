#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Renderer;
struct View;

struct LodLevel {
  /// The level serves while the group fills at least this share of the view's height.
  float screenHeight = 0.0f;
  std::vector<Ref<Renderer>> renderers;

  VP_DESCRIBED(LodLevel);
};

/// Shows the renderers of one of its levels, finest first, and none when it is too small for all.
class LodGroup final : public Component {
 public:
  float size = 1.0f;  ///< In its object's units.
  Vec3 center;

  /// Chooses the level of every enabled group.
  static void ApplyAll(const View& view);

  const std::vector<LodLevel>& GetLevels() const { return levels; }
  void SetLevels(std::vector<LodLevel> newLevels);
  int GetLevelCount() const { return static_cast<int>(levels.size()); }
  /// A negative level goes back to choosing by size.
  void ForceLevel(int level) { forcedLevel = level; }
  /// Fits `size` and `center` to the renderers.
  void RecalculateBounds();

  /// Judged where it is drawn, after its space transform. -1 for none.
  int ChooseLevel(const View& view) const;

 private:
  VP_DESCRIBED(LodGroup);

  void WhenEnabled() override;
  void WhenDisabled() override;

  int GetSpaceIndex() const;
  void SetAllHidden(bool hidden);

  std::vector<LodLevel> levels;
  int forcedLevel = -1;
};

}  // namespace vp
