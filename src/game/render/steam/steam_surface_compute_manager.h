#pragma once

#include <array>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class ComputeProgram;
class GpuBuffer;
class SteamSurface;

/// Owns the one buffer that holds the points of all enabled steam surfaces, updates those surfaces
/// and dispatches a kernel for each. It must wake before they do.
class SteamSurfaceComputeManager final : public Component {
 public:
  static constexpr int maxDisplacers = 5;

  /// As the shaders see it.
  struct SteamSurfacePoint {
    static constexpr int DataSize = 32;

    Vec2 normal;
    float displ = 0.0f;
    float vel = 0.0f;
    float defVolMult = 0.0f;  ///< Its share of the average volume.
    float remainingVolume = 0.0f;
    float finalHeight = 0.0f;
    float easedVolume = 0.0f;
  };
  static_assert(sizeof(SteamSurfacePoint) == SteamSurfacePoint::DataSize);

  static inline Ref<SteamSurfaceComputeManager> Instance;

  /// Uploads its points and answers the index of the first, or -1 when there is no room. Only a gap
  /// at the front of the buffer is used again.
  static int AddSurface(SteamSurface& surface) { return Instance->DoAddSurface(surface); }
  /// False if it was not active.
  static bool RemoveSurface(SteamSurface& surface);
  static Ref<GpuBuffer> GetBuffer() { return Instance->buffer; }

 private:
  VP_DESCRIBED(SteamSurfaceComputeManager);

  struct ActiveSurfaceInfo {
    Ref<SteamSurface> surface;
    int startIndex = 0;
    int NextAvailableIndex = 0;
    int nThreadGroups = 0;
  };

  void WhenWoken() override;
  void WhenDestroyed() override;
  void EveryFrame() override;
  void AfterFrame() override;

  int DoAddSurface(SteamSurface& surface);
  bool DoRemoveSurface(SteamSurface& surface);

  Ref<ComputeProgram> SteamComputeShader;
  int MaxBufferSize = 65536;  // in points

  Ref<GpuBuffer> buffer;
  int nextAvailableBufferInd = 0;
  // By the number of displacers.
  std::array<int, maxDisplacers + 1> vacKernelIDs{}, noVacKernelIDs{};
  std::vector<ActiveSurfaceInfo> activeSurfaces;  // by start index
};

}  // namespace vp
