#pragma once

#include <memory>
#include <vector>

#include "engine/math/gradient.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Material;
class MaterialGroup;
class Renderer;

/// A bar that stretches along its x axis and takes the colour of its length.
class UIFill final : public Component {
 public:
  float fillValue = 0.0f;  ///< 0..1.

  void SetFillAmount(float val, bool force = false);

 private:
  VP_DESCRIBED(UIFill);

  void WhenStarted() override;

  Ref<Renderer> bar;
  Ref<Transform> barTransform;
  Gradient color;
  Ref<Transform> cap;  // rides on the bar's end; may be absent
  Vec3 capEndLocalPosition;
  bool reverse = false;

  Vec3 capStartLocalPosition;
  Ref<Material> matInst;
};

/// A row of segments that light up one after another.
class UIBar final : public Component {
 public:
  float fillValue = 0.0f;  ///< 0..1.

  void SetFillAmount(float val, bool force = false);
  void SetColor(Color color);

 private:
  VP_DESCRIBED(UIBar);

  void WhenStarted() override;
  void WhenDestroyed() override;

  std::vector<Ref<Renderer>> bars;
  std::vector<Ref<Renderer>> backingBars;  // each shows while its segment does not
  bool useBack = false;
  bool reverse = false;

  int numBars = 0;
  std::shared_ptr<MaterialGroup> colorChangeGroup;
};

/// Shows the code of the topiary's waltz puzzle, a bush at a time.
class UIMechBushCode final : public Component {
 public:
  void ActivateWithIndex(int index);
  void DeactivateAll();

 private:
  VP_DESCRIBED(UIMechBushCode);

  std::vector<Ref<SceneObject>> bushCodeInOrder;
};

}  // namespace vp
