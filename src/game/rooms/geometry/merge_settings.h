#pragma once

// What content says to the tools that merge and unpack models. None of it acts in the game.

#include <string>
#include <vector>

#include "engine/base/enum.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class LodGroup;
class Mesh;

/// What the merge can write into each vertex about the object that it came from.
enum class CombinedVertAttributes {
  ObjectID,
  ObjectRand,
  ObjectX,
  ObjectY,
  ObjectZ,
  ObjectVolume,
  ObjectBoundingRadius,
};
VP_ENUM(CombinedVertAttributes, ObjectID, ObjectRand, ObjectX, ObjectY, ObjectZ, ObjectVolume,
        ObjectBoundingRadius);

/// How one tree of source models gets its levels of detail.
struct QMCombinedGeoRoot {
  Ref<SceneObject> RootObject;
  int MaxLODEndOffset = 0;
  bool AddCulledLOD = false;
  int CulledLODStartOffset = 0;
  bool PreserveSubgroupCulling = false;
  bool Expanded = false;
  bool AddMaterialReplacementLOD = false;
  int MaterialReplacementLODStartOffset = 0;
  int AddedAutoLODs = 0;
  float AutoLODAggression = 0.5f;
  bool AddNoHardEdgesLOD = false;
  int NoHardEdgesLODStartOffset = 0;
  int nEmbeddedLODs = 0;
  int nGlobalLODs = 0;
  float minLODDistThresh = 0.0f;
  std::vector<Ref<Mesh>> sharedMeshesToReset;
  std::vector<Ref<SceneObject>> generatedAutoLODs;

  VP_DESCRIBED(QMCombinedGeoRoot);
};

/// Keeps its object out of the merge.
class QMUncombinable final : public Component {
 public:
  std::string FolderName;

 private:
  VP_DESCRIBED(QMUncombinable);
};

/// Records how a model was unpacked into loose objects.
class QMModelUnpacker final : public Component {
 public:
  struct LODGroupUnpacking {
    std::string BaseName;
    Ref<Transform> UnpackedTransform;
    Ref<LodGroup> UnpackedLODGroup;
    std::vector<Ref<SceneObject>> UnpackedObjects;

    VP_DESCRIBED(LODGroupUnpacking);
  };

  struct ObjectUnpacking {
    Ref<SceneObject> OriginalObject;
    Ref<SceneObject> UnpackedObject;
    bool InLODGroup = false;

    VP_DESCRIBED(ObjectUnpacking);
  };

  Ref<SceneObject> ObjectToUnpack;
  Vec3 Position;
  Vec3 Rotation;
  Vec3 Scale = Vec3::One();
  std::string LODPrefix = "_LOD";
  Ref<SceneObject> LastObjectUnpacked;
  uint64_t LastTimestampUnpacked = 0;
  Vec3 LastScaleUnpacked;
  std::vector<LODGroupUnpacking> lodGroupUnpackings;
  std::vector<ObjectUnpacking> objectUnpackings;

 private:
  VP_DESCRIBED(QMModelUnpacker);
};

}  // namespace vp
