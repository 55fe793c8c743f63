/*
 * Simulates steam on a grid twice: in a compute program, whose point buffer the material reads,
 * and in a coarser record of volumes on the CPU. The CPU side supplies the total and the largest
 * volume, from which the average per point is corrected and sent to the compute program. Within a
 * frame DoUpdate has to run before DoLateUpdate: it schedules the vac's work, and the later call
 * collects the result, uploads the settings and schedules diffusion. That diffusion is in turn
 * completed by the next DoUpdate.
 */
#include "game/render/steam/steam_surface.h"

#include "engine/render/compute.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/prelude.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

using namespace VPMaterialManagerExtensions;

namespace {

const PropertyId kMinPosId = "_SurfMinPos";
const PropertyId kXGridSizeId = "_XGridSize";
const PropertyId kZGridSizeId = "_ZGridSize";
const PropertyId kXResolutionId = "_XResolution";
const PropertyId kZResolutionId = "_ZResolution";
const PropertyId kEaseDownId = "_EaseDownSpeed";
const PropertyId kDownAccelId = "_PropagationDownAccel";
const PropertyId kUpAccelId = "_PropagationUpAccel";
const PropertyId kEquilibriumId = "_EquilibriumAccel";
const PropertyId kFrictionId = "_Friction";
const PropertyId kNoiseFreqId = "_NoiseFreq";
const PropertyId kNoiseAmpId = "_NoiseAmp";
const PropertyId kNoiseSpeedId = "_NoiseSpeed";
const PropertyId kHeightId = "_SurfaceHeight";
const PropertyId kAverageId = "_AvgVolumePerPoint";
const PropertyId kStartAverageId = "_StartAvgVolumePerPoint";
const PropertyId kDiffusionId = "_VolDiffusionSpeed";
const PropertyId kVacPosId = "_VacPos";
const PropertyId kVacDirId = "_VacDir";
const PropertyId kVacParamsId = "_VacParams";
const PropertyId kTimeId = "_Time";
const PropertyId kMaxVolumeId = "_SteamSurfMaxVolPerPt";

constexpr float kFrictionRate = 72.0f;
constexpr float kVacSetBack = 0.25f;  // the cone's tip lies this far behind the mouth

bool HoldsVac(const VPMech& mech, VPInput::Hand hand) {
  return static_cast<bool>(mech.handManager->GetToolForMechHand(hand).As<ShopVacTool>());
}

}  // namespace

VP_DESCRIBE(SteamSurface::LODConfig) { VP_FIELDS(ReductionFactor, StartViewPercent); }

VP_DESCRIBE(SteamSurface, Component) {
  VP_FIELDS(SteamSurfaceMat, surfaceRoot, xResolution, zResolution, defHeightPercents,
            SurfaceHeight, SurfaceSize, DisableCPUSim);
  VP_FIELDS(EaseDownSpeed, PropagationDownAccel, PropagationUpAccel, EquilibriumAccel, Friction,
            NoiseFreq, NoiseAmp, NoiseSpeed, VolumeDiffusionSpeed);
  VP_FIELDS(VacRange, VacDotCutoff, VacSpeed, MechRadius, MechDisplStrength, BoxingGloveDisplRad,
            BoxingGloveDisplStrength, ObjectDisplRadMult, ObjectDisplStrength);
  VP_FIELDS(MaskTex, UseBorderFalloff, BorderFalloffGridSpaces, GridSize, LODConfigs,
            GenerateRegions, RegionSize);
}

void SteamSurface::WhenLoaded() {
  // Resolutions of at least 1 keep the grid size and the average from dividing by zero. The
  // product is taken in 64 bits so that large resolutions do not overflow.
  if (xResolution < 1 || zResolution < 1 ||
      std::ssize(defHeightPercents) != int64_t{xResolution} * zResolution) {
    Fail("a steam surface needs points, and one of defHeightPercents for each");
  }
}

Vec3 SteamSurface::GetSurfMinPos() const {
  // The surface is centred on its origin, and `SurfaceSize.y` is its depth along z: a size of 4 by
  // 6 starts at (-2, 0, -3).
  return Vec3(SurfaceSize.x, 0.0f, SurfaceSize.y) * -0.5f;
}

Vec2 SteamSurface::GetGridSize() const {
  return {SurfaceSize.x / static_cast<float>(xResolution),
          SurfaceSize.y / static_cast<float>(zResolution)};
}

void SteamSurface::WhenWoken() {
  MakeInitialPoints();
  // The settings below belong to this surface alone, so it works on its own clone rather than on
  // the shared material.
  realtimeMat = SteamSurfaceMat->Clone();
  for (Ref<MeshRenderer> renderer :
       surfaceRoot->FindAllInChildren<MeshRenderer>(Search::IncludeInactive)) {
    SetBaseMaterial(renderer, realtimeMat);
  }
  SetSharedInt(realtimeMat, "_ComputeBufferRowRes", xResolution);
  SetSharedBuffer(realtimeMat, "_SteamSurfPoints", SteamSurfaceComputeManager::GetBuffer());
}

void SteamSurface::MakeInitialPoints() {
  float total = 0.0f;
  for (const float percent : defHeightPercents) total += percent * SurfaceHeight;
  startAvgVolPerPt = total / static_cast<float>(defHeightPercents.size());

  for (const float percent : defHeightPercents) {
    const float volume = percent * SurfaceHeight;
    // Percents of 0.5 and 1 at a height of 2 give volumes 1 and 2, an average of 1.5 and shares of
    // about 0.67 and 1.33. A surface without any steam gets shares of 0 instead of a division by
    // zero.
    const float share = startAvgVolPerPt != 0.0f ? volume / startAvgVolPerPt : 0.0f;
    InitialSurfacePoints.push_back({.normal = Vec2::Zero(),
                                    .defVolMult = share,
                                    .remainingVolume = volume,
                                    .finalHeight = volume,
                                    .easedVolume = volume});
    initCPUSurfPtData.push_back({volume, share});
  }
}

void SteamSurface::WhenEnabled() {
  // Each enabling starts again from the initial volumes, whatever the vac did before.
  avgVolPerPt = startAvgVolPerPt;
  preVacVolume = startAvgVolPerPt * static_cast<float>(GetNSimPoints());
  cpuVolume.Reset(initCPUSurfPtData, xResolution, GetSurfMinPos(), GetGridSize());
  // The place in the shared buffer is known only once the surface is added, so the material gets
  // it here and not in WhenWoken.
  computeBufferStartInd = SteamSurfaceComputeManager::AddSurface(*this);
  SetSharedInt(realtimeMat, "_ComputeBufferStartInd", computeBufferStartInd);
}

void SteamSurface::WhenDisabled() {
  SteamSurfaceComputeManager::RemoveSurface(*this);
  // Work may still be scheduled from the last frame, and it is brought to an end before the
  // surface rests.
  cpuVolume.Complete();
}

void SteamSurface::WhenDestroyed() {
  // The clone is owned here. It is null if the surface never woke.
  if (realtimeMat) Destroy(realtimeMat);
}

void SteamSurface::DoUpdate() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech) return;
  UsingVac = HoldsVac(*mech, VPInput::Hand::right) || HoldsVac(*mech, VPInput::Hand::left);
  // This finishes the diffusion of the last frame. The total is taken before the vac's work is
  // scheduled, so that DoLateUpdate can tell the vac's share from it.
  if (cpuVolume.Complete()) preVacVolume = cpuVolume.GetTotal();
  if (!UsingVac) return;

  const Transform& mouth = *mech->vacuumTool->vacMouth;
  const Transform& surface = *GetTransform();
  const float blowForce = mech->vacuumTool->GetBlowForce();
  const Vec3 tip = mouth.GetPosition() - mouth.GetForward() * kVacSetBack;
  // The cone is given in the surface's own space, with the blow force in the fourth component. The
  // direction below carries the frame time in the same way.
  vacPos = Vec4(surface.InverseTransformPoint(tip), blowForce);
  vacDir = Vec4(surface.InverseTransformDirection(mouth.GetForward()).Normalized(), Time::Delta());
  // The reciprocals are worked out once for the frame: a cutoff of 0.8 gives a last value of 5.
  // `VacRange` must not be 0, nor the cutoff 1.
  vacParams = {VacSpeed, 1.0f / VacRange, VacDotCutoff, 1.0f / (1.0f - VacDotCutoff)};
  // The vectors above are set before this return because the compute program needs them even
  // without the CPU simulation.
  if (DisableCPUSim) return;
  cpuVolume.ScheduleVac({.position = vacPos.XYZ(),
                         .direction = vacDir.XYZ(),
                         .rate = blowForce * VacSpeed * Time::Delta(),
                         .range = VacRange,
                         .dotCutoff = VacDotCutoff,
                         .startAverage = startAvgVolPerPt});
}

bool SteamSurface::DoLateUpdate(ComputeProgram& program) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech) return false;

  // The full height serves as the largest volume when there is no CPU result to ask.
  float largestVolume = SurfaceHeight;
  // The vac's work has to be complete before its totals are read. If the total falls from 500 to
  // 495 over 100 points, the average drops by 0.05.
  if (UsingVac && !DisableCPUSim && cpuVolume.Complete()) {
    largestVolume = cpuVolume.GetLargest();
    // What the vac took or gave in this frame is spread over the whole surface.
    avgVolPerPt += (cpuVolume.GetTotal() - preVacVolume) / static_cast<float>(GetNSimPoints());
  }
  // The upload follows the correction above, so the compute program gets this frame's average.
  UploadSettings(program);
  UpdateDisplacers(program, *mech);
  if (UsingVac) {
    program.SetVector(kVacPosId, vacPos);
    program.SetVector(kVacDirId, vacDir);
    program.SetVector(kVacParamsId, vacParams);
  }
  program.SetVector(kTimeId,
                    Vec4(Time::Now(), Time::UnscaledDelta(), Time::Delta(), Time::UnscaledDelta()));
  SetSharedFloat(realtimeMat, kMaxVolumeId, largestVolume);
  // Diffusion comes last, since it needs the corrected average and the vac's finished work. It
  // gets the same average and the same step as the compute program, which keeps the two
  // simulations in line.
  if (!DisableCPUSim)
    cpuVolume.ScheduleDiffusion(avgVolPerPt, VolumeDiffusionSpeed * Time::Delta());
  return true;
}

void SteamSurface::UploadSettings(ComputeProgram& program) const {
  program.SetVector(kMinPosId, GetSurfMinPos());
  program.SetFloat(kXGridSizeId, GetGridSize().x);
  program.SetFloat(kZGridSizeId, GetGridSize().y);
  program.SetInt(kXResolutionId, xResolution);
  program.SetInt(kZResolutionId, zResolution);
  program.SetFloat(kEaseDownId, EaseDownSpeed);
  program.SetFloat(kDownAccelId, PropagationDownAccel);
  program.SetFloat(kUpAccelId, PropagationUpAccel);
  program.SetFloat(kEquilibriumId, EquilibriumAccel);
  // The exponent makes damping independent of the frame rate: at 72 frames a second it is 1, and
  // at 36 it is 2, so a friction of 0.9 becomes 0.81 for a frame twice as long.
  program.SetFloat(kFrictionId, Math::Pow(Friction, Time::Delta() * kFrictionRate));
  program.SetFloat(kNoiseFreqId, NoiseFreq);
  program.SetFloat(kNoiseAmpId, NoiseAmp);
  program.SetFloat(kNoiseSpeedId, NoiseSpeed);
  program.SetFloat(kHeightId, SurfaceHeight);
  program.SetFloat(kAverageId, avgVolPerPt);
  program.SetFloat(kStartAverageId, startAvgVolPerPt);
  // The speed is turned into a step for this frame, as it is for the CPU's diffusion.
  program.SetFloat(kDiffusionId, VolumeDiffusionSpeed * Time::Delta());
}

}  // namespace vp
