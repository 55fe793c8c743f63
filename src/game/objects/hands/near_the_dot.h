#pragma once

#include <optional>

#include "engine/base/function_ref.h"
#include "engine/math/geometry.h"
#include "engine/physics/collider.h"

namespace vp {

/// At a desk the dot in the middle of the view is where the player points, and a small thing, a
/// ball a dozen pixels across or a crawling larva, is hard to lay it exactly on: a thing that lies
/// this close to the dot's line, as seen from where the line starts, counts as under it.
inline constexpr float kNearTheDotDegrees = 1.5f;

/// What the dot's line finds: its own first hit when `isAThing` takes it, or else, of the lines a
/// little off it within `kNearTheDotDegrees`, the one nearest the dot whose first hit `isAThing`
/// takes, so that what stands between the eye and a thing still hides it. `firstHit` gives the
/// first hit along a line that the caller counts, skipping what it skips. Without a thing near,
/// the line's own hit, which may be none.
std::optional<RayHit> FindNearTheDot(const Ray& line,
                                     FunctionRef<std::optional<RayHit>(const Ray&)> firstHit,
                                     FunctionRef<bool(const RayHit&)> isAThing);

}  // namespace vp
