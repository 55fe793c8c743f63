/*
 * Shows short-lived labels from a pool of `Text` components under one screen canvas, which is made
 * on first use and kept across scene loads. `Draw` takes the next label and switches it on; a task
 * in the input phase switches off all that were taken, so whoever wants a label to stay must draw
 * it again each frame.
 */
#include "engine/ui/screen_text.h"

#include "engine/base/immortal.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace vp::ScreenText {
namespace {

struct LabelPool {
  Ref<SceneObject> root;
  std::vector<Ref<Text>> labels;
  size_t shownCount = 0;
};

Text& TakeLabel() {
  LabelPool& pool = Immortal<LabelPool>();
  if (!pool.root) {
    pool = {SceneObject::Create("Screen text"), {}, 0};
    Scenes::KeepAcrossLoads(*pool.root);
    const Ref<Canvas> canvas = pool.root->AddComponent<Canvas>();
    canvas->mode = Canvas::Mode::Screen;
    // The highest order there is, to lie over other canvases.
    canvas->sortingOrder = Math::kMaxInt;
  }
  // Grows when all labels are taken. They are reused and not given back.
  if (pool.shownCount == pool.labels.size()) {
    pool.labels.push_back(
        SceneObject::Create("Label", pool.root->GetTransform())->AddComponent<Text>());
  }
  return *pool.labels[pool.shownCount++];
}

void HideLabels() {
  LabelPool& pool = Immortal<LabelPool>();
  while (pool.root && pool.shownCount > 0) pool.labels[--pool.shownCount]->SetEnabled(false);
}

const FrameTask kHideLabels(FramePhase::Input, &HideLabels);

}  // namespace

void Draw(Vec2 position, std::string_view text, float fontSize, Color color, Alignment anchor,
          Ref<Font> font) {
  Text& label = TakeLabel();
  // A reused label still has its former looks, so every property that `Draw` offers is set anew,
  // even a null font.
  label.GetTransform()->SetLocalPosition(Vec3(position));
  label.SetText(text);
  label.SetFont(font);
  label.SetFontSize(fontSize);
  label.SetColor(color);
  label.SetAlignment(anchor);
  label.SetEnabled(true);
}

}  // namespace vp::ScreenText
