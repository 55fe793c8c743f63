#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/base/jobs.h"
#include "engine/math/vector.h"

namespace vp {

/// The CPU's copy of how much steam is left on a surface. Its steps run on the worker threads, one
/// at a time: call `Complete` before reading it.
class SteamVolume {
 public:
  struct Point {
    float volume = 0.0f;
    float share = 0.0f;  ///< Its part of the average volume when the steam is at rest.
  };

  /// The shop-vac for one frame, in the surface's coordinates.
  struct Vac {
    Vec3 position;
    Vec3 direction;
    float rate = 0.0f;  ///< The volume added at the nozzle. Negative while it sucks.
    float range = 0.0f;
    float dotCutoff = 0.0f;
    float startAverage = 0.0f;  ///< Blowing fills a point up to its share of this.
  };

  SteamVolume() = default;
  SteamVolume(const SteamVolume&) = delete;
  SteamVolume& operator=(const SteamVolume&) = delete;
  ~SteamVolume() { Complete(); }

  /// `points` has a row along x for each z. The first lies at `minPosition`.
  void Reset(std::span<const Point> points, int rowLength, Vec3 minPosition, Vec2 spacing);
  void ScheduleVac(const Vac& vac);
  /// Each point moves by at most `rate`, 0..1, of the way to its share of the average, and only as
  /// far as a neighbour lets it.
  void ScheduleDiffusion(float average, float rate);
  /// Waits for the step under way. False if there was none.
  bool Complete();

  /// These two are as of the last step.
  float GetTotal() const;
  float GetLargest() const;
  std::span<const Point> GetPoints() const { return cpuSurfPoints; }

 private:
  struct RowSum {
    float total = 0.0f;
    float largest = 0.0f;
  };

  void Schedule(std::function<void(int)> stepPoint);
  void ApplyVac(int index);
  void Diffuse(int index, float average, float rate);
  void SumRow(int row);

  int xResolution = 0;
  int zResolution = 0;
  Vec3 surfMinPos;
  Vec2 gridSize;
  Vac currentVac;
  std::vector<Point> cpuSurfPoints;
  std::vector<Point> pointsBeforeDiffusion;
  std::vector<RowSum> partialVolumeSums;
  std::optional<JobHandle> sumJobHandle;
};

}  // namespace vp
