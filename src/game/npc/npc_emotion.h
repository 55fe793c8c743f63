/*
 * An NPC's moods, numbered from zero, so the closing COUNT equals their number, eight.
 */
#pragma once

#include "engine/base/enum.h"

namespace vp {

enum class NpcEmotion {
  Default,
  Cheery,
  Surprised,
  Thoughtful,
  Suspicious,
  Afraid,
  Sad,
  Angry,
  COUNT
};
VP_ENUM(NpcEmotion, Default, Cheery, Surprised, Thoughtful, Suspicious, Afraid, Sad, Angry, COUNT);

}  // namespace vp
