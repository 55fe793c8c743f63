#pragma once

#include <map>
#include <string>

namespace vp {

/// How many there are of everything that could leak: the live objects by class, the routines and
/// the listeners.
using Census = std::map<std::string, int>;

Census TakeCensus();

/// Such as "Material +3, routines +1"; empty when nothing has grown.
std::string DescribeGrowth(const Census& before, const Census& after);

}  // namespace vp
