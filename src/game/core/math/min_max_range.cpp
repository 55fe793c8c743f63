/*
 * Draws and prints values for both range types and lists their bounds for the engine's
 * descriptions.
 */
#include "game/core/math/min_max_range.h"

#include "engine/content/describe.h"
#include "engine/math/random.h"

namespace vp {

VP_DESCRIBE(MinMaxRange) { VP_FIELDS(min, max); }

VP_DESCRIBE(MinMaxRangeInt) { VP_FIELDS(min, max); }

// The draw serves as a blend factor: 0.25 on a range of 2..10 gives 4.
float MinMaxRange::RandomInRange() const { return Lerp(Random::Value()); }

std::string MinMaxRange::ToString() const { return fmt::format("(min {0}, max {1})", min, max); }

int MinMaxRangeInt::RandomInRange() const { return Random::Range(min, max); }

std::string MinMaxRangeInt::ToString() const { return fmt::format("(min {0}, max {1})", min, max); }

}  // namespace vp
