/*
 * Turns the channels of a glTF animation into keys and curves on an engine clip. Each channel
 * names a node, whose path becomes the target, and a sampler, which pairs an accessor of times
 * with one of values. Translation, rotation and scale go through ReadKeys and are mirrored into
 * the engine's space as needed; weights go through ReadWeights, which makes one curve for each
 * blend shape. Broken indices throw, which ends the import.
 */
#include "engine/render/gltf/gltf_animation.h"

#include "engine/animation/animation_clip.h"
#include "engine/render/mesh_renderer.h"

namespace vp::gltf {
namespace {

KeyInterpolation ReadInterpolation(const tinygltf::AnimationSampler& sampler) {
  if (sampler.interpolation == "STEP") return KeyInterpolation::Step;
  return sampler.interpolation == "CUBICSPLINE" ? KeyInterpolation::Cubic
                                                : KeyInterpolation::Linear;
}

TransformKeys ReadKeys(const File& file, const tinygltf::AnimationSampler& sampler,
                       const std::string& path, TransformPart part) {
  TransformKeys keys{path, part, ReadInterpolation(sampler), file.ReadFloats(sampler.input, 1)};
  const int width = part == TransformPart::Rotation ? 4 : 3;
  const std::vector<float> n = file.ReadFloats(sampler.output, width);
  for (size_t i = 0; i < n.size(); i += width) {
    const Vec3 xyz(n[i], n[i + 1], n[i + 2]);
    if (part == TransformPart::Rotation) {
      // Tangents of a cubic sampler pass through here like values do; that holds because mirroring
      // only flips signs.
      keys.values.push_back(MirrorRotation(Vec4(xyz, n[i + 3])));
    } else {
      // Scale stays as it is: mirroring an axis does not change lengths along it.
      keys.values.emplace_back(part == TransformPart::Position ? Mirror(xyz) : xyz);
    }
  }
  return keys;
}

/// The slopes between keys that have none of their own; an infinite one holds the value.
void FillSlopes(std::vector<CurveKey>& keys, KeyInterpolation interpolation) {
  for (size_t i = 1; i < keys.size(); ++i) {
    // A value that goes from 0 at 1 s to 50 at 1.5 s has the slope 100.
    const float slope = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
    keys[i - 1].outTangent = keys[i].inTangent =
        interpolation == KeyInterpolation::Step ? Math::kInfinity : slope;
  }
}

void ReadWeights(const File& file, const tinygltf::AnimationSampler& sampler,
                 const std::string& path, size_t shapeCount, AnimationClip& clip) {
  const KeyInterpolation interpolation = ReadInterpolation(sampler);
  const bool isCubic = interpolation == KeyInterpolation::Cubic;
  const std::vector<float> times = file.ReadFloats(sampler.input, 1);
  std::vector<float> values = file.ReadFloats(sampler.output, 1);
  const size_t perKey = shapeCount * (isCubic ? 3 : 1);
  if (values.size() != times.size() * perKey) Fail("a channel's weights do not fit its times");
  for (float& value : values) value *= SkinnedMeshRenderer::kFullWeight;

  for (size_t shape = 0; shape < shapeCount; ++shape) {
    std::vector<CurveKey> keys;
    for (size_t i = 0; i < times.size(); ++i) {
      // A cubic key stores the in-tangents of all shapes, then their values, then their
      // out-tangents. With 2 shapes, key 1 starts at number 6, and its shape 1 has them at 7, 9
      // and 11.
      const float* value = &values[i * perKey + shape];
      keys.push_back(isCubic
                         ? CurveKey{times[i], value[shapeCount], value[0], value[2 * shapeCount]}
                         : CurveKey{times[i], value[0]});
    }
    if (!isCubic) FillSlopes(keys, interpolation);
    clip.AddCurve({path, "SkinnedMeshRenderer", fmt::format("blendShapeWeights.{}", shape),
                   Curve(std::move(keys))});
  }
}

}  // namespace

void ReadAnimation(const File& file, const tinygltf::Animation& animation,
                   const std::vector<std::string>& nodePaths, AnimationClip& clip) {
  for (const tinygltf::AnimationChannel& channel : animation.channels) {
    const std::string& path = At(nodePaths, channel.target_node, "node");
    const auto& sampler = At(animation.samplers, channel.sampler, "animation sampler");
    // Nodes outside the imported scene have no object, and so an empty path.
    if (path.empty()) continue;
    if (channel.target_path == "translation") {
      clip.AddKeys(ReadKeys(file, sampler, path, TransformPart::Position));
    } else if (channel.target_path == "rotation") {
      clip.AddKeys(ReadKeys(file, sampler, path, TransformPart::Rotation));
    } else if (channel.target_path == "scale") {
      clip.AddKeys(ReadKeys(file, sampler, path, TransformPart::Scale));
    } else if (channel.target_path == "weights") {
      // The lookup in `nodePaths`, which has an entry for each node, has already checked
      // `target_node`.
      const auto& mesh = At(file.model.meshes, file.model.nodes[channel.target_node].mesh, "mesh");
      ReadWeights(file, sampler, path, mesh.primitives.at(0).targets.size(), clip);
    }
  }
}

}  // namespace vp::gltf
