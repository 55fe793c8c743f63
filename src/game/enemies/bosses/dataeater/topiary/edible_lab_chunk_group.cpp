/*
 * Registers the fields of a chunk group and its path pieces; the eating itself is driven from
 * outside, through the group's public fields.
 */
#include "game/enemies/bosses/dataeater/topiary/edible_lab_chunk_group.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp {

VP_DESCRIBE(EdibleLabChunkGroup::PathChunk) { VP_FIELDS(ediblePart, detritusToDetach); }

VP_DESCRIBE(EdibleLabChunkGroup, Component) {
  VP_FIELDS(pathSpline, chunksInPath, chunkDestroySfx, postEatSpawnPoint, speedModifier);
}

}  // namespace vp
