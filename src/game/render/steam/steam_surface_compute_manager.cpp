/*
 * Keeps the points of the active surfaces in one GPU buffer and steps each surface on its own
 * range of it. DoAddSurface picks a range and records it in activeSurfaces, sorted by start;
 * DoRemoveSurface gives it up again. In each frame EveryFrame updates the surfaces first, then
 * AfterFrame has each one set its values on the shared program and dispatches before the next one
 * overwrites them.
 */
#include "game/render/steam/steam_surface_compute_manager.h"

#include "engine/render/compute.h"
#include "engine/scene/prelude.h"
#include "game/render/steam/steam_surface.h"

namespace vp {
namespace {

const PropertyId kStartIndexId = "_StartInd";

constexpr int kPointsPerGroup = 16;

// These must match the kernel names in the program: (0, false) gives SteamSurfaceBase, (1, true)
// SteamSurfaceVac1Displacer and (3, false) SteamSurface3Displacers.
std::string KernelName(int displacers, bool withVac) {
  if (displacers == 0) return withVac ? "SteamSurfaceVac" : "SteamSurfaceBase";
  return fmt::format("SteamSurface{}{}Displacer{}", withVac ? "Vac" : "", displacers,
                     displacers == 1 ? "" : "s");
}

}  // namespace

VP_DESCRIBE(SteamSurfaceComputeManager, Component) { VP_FIELDS(SteamComputeShader, MaxBufferSize); }

void SteamSurfaceComputeManager::WhenWoken() {
  Instance = this;
  buffer = Create<GpuBuffer>(MaxBufferSize, SteamSurfacePoint::DataSize);
  for (int count = 0; count <= maxDisplacers; ++count) {
    vacKernelIDs[count] = SteamComputeShader->FindKernel(KernelName(count, true));
    noVacKernelIDs[count] = SteamComputeShader->FindKernel(KernelName(count, false));
  }
  SteamComputeShader->SetBuffer("_SurfacePoints", buffer);
}

void SteamSurfaceComputeManager::WhenDestroyed() {
  if (buffer) Destroy(buffer);
}

int SteamSurfaceComputeManager::DoAddSurface(SteamSurface& surface) {
  for (const ActiveSurfaceInfo& info : activeSurfaces) {
    if (info.surface == &surface) return info.startIndex;
  }
  const int count = surface.GetNSimPoints();
  if (count > MaxBufferSize) {
    Log::Error("Max buffer size not large enough for surface {}", surface.GetName());
    return -1;
  }
  // Entries are sorted by start, so the points before the first one are free. If it starts at
  // 4096, 1024 new points go to 0; otherwise they go after the last entry.
  const bool fitsInFront = !activeSurfaces.empty() && count < activeSurfaces.front().startIndex;
  const int start = fitsInFront ? 0 : nextAvailableBufferInd;
  if (start + count > MaxBufferSize) return -1;

  buffer->SetData(surface.GetInitialSurfacePoints(), start);
  // Rounds up, so that the last few points get a group too: 100 points take 115 / 16 = 7 groups.
  const int groups = (count + kPointsPerGroup - 1) / kPointsPerGroup;
  activeSurfaces.insert(fitsInFront ? activeSurfaces.begin() : activeSurfaces.end(),
                        {surface, start, start + count, groups});
  nextAvailableBufferInd = activeSurfaces.back().NextAvailableIndex;
  return start;
}

bool SteamSurfaceComputeManager::RemoveSurface(SteamSurface& surface) {
  return Instance && Instance->DoRemoveSurface(surface);
}

bool SteamSurfaceComputeManager::DoRemoveSurface(SteamSurface& surface) {
  const auto isIt = [&](const ActiveSurfaceInfo& info) { return info.surface == &surface; };
  if (std::erase_if(activeSurfaces, isIt) == 0) return false;
  // A range freed between two surfaces stays unused while both remain; one freed at the end is
  // available at once.
  nextAvailableBufferInd = activeSurfaces.empty() ? 0 : activeSurfaces.back().NextAvailableIndex;
  return true;
}

void SteamSurfaceComputeManager::EveryFrame() {
  for (const ActiveSurfaceInfo& info : activeSurfaces) info.surface->DoUpdate();
}

void SteamSurfaceComputeManager::AfterFrame() {
  for (const ActiveSurfaceInfo& info : activeSurfaces) {
    SteamSurface& surface = *info.surface;
    // Without its own values, the kernel would run on whatever another surface left.
    if (!surface.DoLateUpdate(*SteamComputeShader)) continue;
    SteamComputeShader->SetInt(kStartIndexId, info.startIndex);
    const auto& kernels = surface.IsUsingVac() ? vacKernelIDs : noVacKernelIDs;
    SteamComputeShader->Dispatch(kernels.at(surface.GetNActiveDisplacers()), info.nThreadGroups);
  }
}

}  // namespace vp
