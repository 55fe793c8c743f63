/*
 * Names the fields of the merge and unpack settings to the engine's describe macros and holds no
 * logic of its own. The two nested unpacking records are described ahead of the component whose
 * lists hold them. A name listed here has to match a member in the header, so renaming one there
 * means renaming it here.
 */
#include "game/rooms/geometry/merge_settings.h"

#include "engine/render/lod_group.h"
#include "engine/render/mesh.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(QMCombinedGeoRoot) {
  VP_FIELDS(RootObject, MaxLODEndOffset, AddCulledLOD, CulledLODStartOffset,
            PreserveSubgroupCulling, Expanded, AddMaterialReplacementLOD,
            MaterialReplacementLODStartOffset, AddedAutoLODs, AutoLODAggression, AddNoHardEdgesLOD,
            NoHardEdgesLODStartOffset, nEmbeddedLODs, nGlobalLODs, minLODDistThresh,
            sharedMeshesToReset, generatedAutoLODs);
}

VP_DESCRIBE(QMUncombinable, Component) { VP_FIELDS(FolderName); }

VP_DESCRIBE(QMModelUnpacker::LODGroupUnpacking) {
  VP_FIELDS(BaseName, UnpackedTransform, UnpackedLODGroup, UnpackedObjects);
}

VP_DESCRIBE(QMModelUnpacker::ObjectUnpacking) {
  VP_FIELDS(OriginalObject, UnpackedObject, InLODGroup);
}

VP_DESCRIBE(QMModelUnpacker, Component) {
  VP_FIELDS(ObjectToUnpack, Position, Rotation, Scale, LODPrefix, LastObjectUnpacked,
            LastTimestampUnpacked, LastScaleUnpacked, lodGroupUnpackings, objectUnpackings);
}

}  // namespace vp
