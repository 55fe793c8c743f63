/*
 * Steps the steam volume of a grid on worker threads. A step is a job over the points followed by
 * a job that sums each row, and the totals are built from those sums. The vac edits the points in
 * place, while diffusion reads one array and writes the other. Reset and both schedulers wait for
 * the step under way, since it uses the same arrays.
 */
#include "game/render/steam/steam_volume.h"

#include <algorithm>
#include <utility>

#include "engine/math/scalar.h"

namespace vp {
namespace {

constexpr int kPointsPerBatch = 512;
constexpr int kRowsPerBatch = 16;

}  // namespace

void SteamVolume::Reset(std::span<const Point> points, int rowLength, Vec3 minPosition,
                        Vec2 spacing) {
  Complete();
  xResolution = rowLength;
  // Needs a positive row length and whole rows: 100 points in rows of 30 would make 3 rows and
  // leave out 10.
  zResolution = static_cast<int>(points.size()) / rowLength;
  surfMinPos = minPosition;
  gridSize = spacing;
  cpuSurfPoints.assign(points.begin(), points.end());
  pointsBeforeDiffusion.resize(points.size());
  partialVolumeSums.assign(zResolution, {});
}

void SteamVolume::ScheduleVac(const Vac& vac) {
  Complete();
  currentVac = vac;
  Schedule([this](int index) { ApplyVac(index); });
}

void SteamVolume::ScheduleDiffusion(float average, float rate) {
  Complete();
  // The latest points become the source. The array now written holds older ones, so Diffuse must
  // store every point, even one that doesn't move.
  cpuSurfPoints.swap(pointsBeforeDiffusion);
  Schedule([this, average, rate](int index) { Diffuse(index, average, rate); });
}

void SteamVolume::Schedule(std::function<void(int)> stepPoint) {
  const JobHandle step =
      JobHandle::ParallelFor(xResolution * zResolution, kPointsPerBatch, std::move(stepPoint));
  // The sums wait for the step, so completing this handle alone finishes both.
  sumJobHandle =
      JobHandle::ParallelFor(zResolution, kRowsPerBatch, [this](int row) { SumRow(row); }, {step});
}

bool SteamVolume::Complete() {
  if (!sumJobHandle) return false;
  sumJobHandle->Complete();
  sumJobHandle.reset();
  return true;
}

void SteamVolume::ApplyVac(int index) {
  const Vac& vac = currentVac;
  Point& point = cpuSurfPoints[index];
  const Vec3 foot = surfMinPos + Vec3(gridSize.x * static_cast<float>(index % xResolution), 0.0f,
                                      gridSize.y * static_cast<float>(index / xResolution));
  // The vac works on the spot of the column that is nearest to its axis.
  const float along = Dot(foot - vac.position, vac.direction);
  const float height = Math::Clamp(vac.position.y + vac.direction.y * along, 0.0f, point.volume);
  const Vec3 offset = foot.WithY(height) - vac.position;
  const float distance = offset.Length();

  const float nearness = Math::InverseLerp(vac.range, 0.0f, distance);
  // At the nozzle itself the offset has no direction; aim 0 avoids dividing by zero and leaves the
  // point's volume unmoved by the vac.
  const float aim = distance > 0.0f ? Math::InverseLerp(vac.dotCutoff, 1.0f,
                                                        Dot(offset / distance, vac.direction))
                                    : 0.0f;
  // With a start average of 0.4, a point of share 1.5 fills up to 0.6.
  point.volume =
      Math::Clamp(point.volume + vac.rate * nearness * aim, 0.0f, vac.startAverage * point.share);
}

void SteamVolume::Diffuse(int index, float average, float rate) {
  const auto volumeAt = [this](int x, int z) {
    // Beyond the border, a point sees itself as the neighbour.
    x = Math::Clamp(x, 0, xResolution - 1);
    z = Math::Clamp(z, 0, zResolution - 1);
    return pointsBeforeDiffusion[x + z * xResolution].volume;
  };
  const int x = index % xResolution;
  const int z = index / xResolution;
  const auto [lowest, highest] =
      std::minmax({volumeAt(x - 1, z), volumeAt(x + 1, z), volumeAt(x, z - 1), volumeAt(x, z + 1)});

  Point point = pointsBeforeDiffusion[index];
  const float deficit = average * point.share - point.volume;
  if (deficit != 0.0f) {
    const float neighbour = deficit < 0.0f ? lowest : highest;
    // With target 1, volume 0.2, highest neighbour 0.6 and rate 0.5, the point gains 0.8 * 0.5 *
    // 0.5 = 0.2. With no neighbour nearer the target side it stays put, so a hole closes from its
    // rim. Nothing is taken from the neighbour.
    point.volume += deficit * rate * Math::Clamp01((neighbour - point.volume) / deficit);
  }
  cpuSurfPoints[index] = point;
}

void SteamVolume::SumRow(int row) {
  RowSum sum;
  for (const Point& point : GetPoints().subspan(row * xResolution, xResolution)) {
    sum.total += point.volume;
    sum.largest = Math::Max(sum.largest, point.volume);
  }
  partialVolumeSums[row] = sum;
}

float SteamVolume::GetTotal() const {
  float total = 0.0f;
  for (const RowSum& row : partialVolumeSums) total += row.total;
  return total;
}

float SteamVolume::GetLargest() const {
  float largest = 0.0f;
  for (const RowSum& row : partialVolumeSums) largest = Math::Max(largest, row.largest);
  return largest;
}

}  // namespace vp
