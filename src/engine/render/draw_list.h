#pragma once

#include <span>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/view.h"

namespace vp {

/// One submesh with one material. It is used up within the call that draws the frame.
struct Draw {
  const Renderer* renderer;
  const Material* material;
  const Mesh* mesh;
  const Mat4* objectToScene;
  int submesh;
  int space;
  uint64_t sortKey;
};

/// What a view has to draw, in order. Keep one: once its lists have grown it allocates nothing.
class DrawList {
 public:
  enum class Pass {
    Scene,
    Shadows,  ///< The opaque meshes that cast one.
    Screen,   ///< The overlay.
    /// The scene's meshes with the levels of detail as the last frame chose them, and each mesh as
    /// last drawn, or its source where it was never drawn: a look at what the screen shows that
    /// changes nothing.
    Probe,
  };

  /// Brings meshes up to date, culls and sorts. The scene pass also chooses the levels of detail.
  void Build(const View& view, Pass pass = Pass::Scene);
  std::span<const Draw> GetDraws() const { return sorted; }

 private:
  friend class Renderer;

  static void Register(Renderer& renderer);
  static void Unregister(Renderer& renderer);

  static bool TakesPart(const Renderer& renderer, const View& view, Pass pass);
  static bool IsInView(Renderer& renderer, const View& view);
  void Add(Renderer& renderer, const View& view, Pass pass);
  void Sort();

  std::vector<Draw> unsorted;
  std::vector<std::pair<uint64_t, uint32_t>> order;
  std::vector<Draw> sorted;
};

}  // namespace vp
