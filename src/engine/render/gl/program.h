#pragma once

#include <initializer_list>

#include "engine/render/gl/gl_object.h"
#include "engine/render/shader.h"

namespace vp::gl {

/// A linked variant of a shader or a kernel, which knows what inputs it takes.
class Program {
 public:
  /// The texture unit of any `sampler2DShadow`.
  static constexpr int kShadowUnit = 0;

  /// Compiles `source` once for each stage, with VERTEX, FRAGMENT or COMPUTE defined after
  /// `defines`. A failure is logged under `path` and leaves the program invalid; given the files
  /// that the source's `#line` directives number, the message names the file and line of each
  /// error.
  Program(const std::string& path, const std::string& defines, const std::string& source,
          std::initializer_list<GLenum> stages, std::span<const std::string> files = {});

  /// The variant for those keywords and the global ones; the placeholder for no shader, or for one
  /// that does not compile.
  static Program& ForShader(const Shader* shader, const std::vector<std::string>& keywords);
  /// Draws any mesh in plain magenta.
  static Program& GetPlaceholder();

  bool IsValid() const { return isValid; }

  /// Puts it to use, with `engine` and then the global values as what all its draws share.
  void Begin(const ShaderValues& engine);
  /// Uploads each input from the first that has it: `own`, `material`, the shared values. None of
  /// them may change between `Begin` and the last draw.
  void Apply(const ShaderValues* own, const ShaderValues* material);
  /// `lightMask` has bit 0 for the main light, and the next ones for the others.
  void SetObject(const Mat4& objectToScene, const Mat4& objectToWorld, const Mat4& objectToClip,
                 int lightMask) const;

 private:
  struct Input {
    PropertyId id;
    GLenum type;
    GLint location;  // for a sampler its unit, and for a storage block its binding
    GLint arraySize = 1;
    bool isTiling = false;  // takes the scale and offset of the texture `id`
    const ShaderValue* shared = nullptr;
    const ShaderValue* uploaded = nullptr;
    bool isUploaded = false;
  };

  bool Link(const std::string& path, const std::string& defines, const std::string& source,
            std::initializer_list<GLenum> stages, std::span<const std::string> files);
  void FindUniforms();
  void FindStorageBlocks();
  static void Upload(const Input& input, const ShaderValue* value);

  Handle program{Handle::Kind::Program};
  bool isValid = false;
  std::vector<Input> inputs;
  GLint objectToSceneLocation = -1;
  GLint objectToWorldLocation = -1;
  GLint objectToClipLocation = -1;
  GLint lightMaskLocation = -1;
};

}  // namespace vp::gl
