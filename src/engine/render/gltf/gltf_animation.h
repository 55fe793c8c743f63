#pragma once

#include "engine/render/gltf/gltf_file.h"

namespace vp {

class AnimationClip;

namespace gltf {

/// Adds the animation's channels to the clip. `nodePaths` has each node's path below the model's
/// top object; the channels of a node whose path is empty are left out.
void ReadAnimation(const File& file, const tinygltf::Animation& animation,
                   const std::vector<std::string>& nodePaths, AnimationClip& clip);

}  // namespace gltf
}  // namespace vp
