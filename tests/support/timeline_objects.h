#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace vp {

/// The JSON of an object `name` whose timeline controller plays one activation track that keeps
/// its inactive child "Mark" active for `seconds`.
inline std::string MarkingTimeline(std::string_view name, float seconds) {
  return fmt::format(R"({{"name": "{}", "components": {{
    "TimelineController": {{"_director": ":TimelinePlayer"}},
    "TimelinePlayer": {{"bindings": [{{"track": "t", "target": "Mark"}}],
      "timeline": {{"tracks": [{{"class": "ActivationTrack", "name": "t", "clips": [{{"start": 0, "duration": {}}}]}}]}}}}}},
    "children": [{{"name": "Mark", "active": false}}]}})",
                     name, seconds);
}

}  // namespace vp
