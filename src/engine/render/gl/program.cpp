/*
 * Compiles and links GLSL into programs, keeps one for each set of defines in the shader's or
 * compute program's device copy, and feeds them values. Linking is followed by a search for the
 * inputs the program takes, which later drives every upload. For a draw the order is `ForShader`,
 * `Begin`, then `Apply` and `SetObject`, since uploads go to whichever program is in use.
 * `Dispatch` follows the same path for a kernel, and `CheckShaders` compiles the content's shaders
 * without keeping the programs.
 */
#include "engine/render/gl/program.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/content/content.h"
#include "engine/render/compute.h"
#include "engine/render/device.h"
#include "engine/render/gl/resources.h"
#include "engine/render/graphics.h"
#include "engine/render/shader_source.h"

namespace vp::gl {
namespace {

constexpr GLenum kStorageBlock = GL_SHADER_STORAGE_BLOCK;
// GL cuts a longer log to this length, the closing zero included.
constexpr int kMaxLogLength = 2048;
constexpr int kMaxNameLength = 256;

constexpr const char* kPlaceholderSource = R"(
#ifdef VERTEX
layout(location = 0) in vec3 position;
uniform mat4 vp_WorldToClip;
uniform mat4 vp_ObjectToWorld;
void main() { gl_Position = vp_WorldToClip * (vp_ObjectToWorld * vec4(position, 1.0)); }
#else
out vec4 color;
void main() { color = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
)";

// Gives `PerContext` a type that it can make without arguments, which `Program` alone is not.
struct Placeholder {
  Program program{
      "the placeholder", "", kPlaceholderSource, {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}};
};

/// By their defines.
using Variants = std::map<std::string, Program>;

const char* GetStageName(GLenum stage) {
  if (stage == GL_COMPUTE_SHADER) return "COMPUTE";
  return stage == GL_VERTEX_SHADER ? "VERTEX" : "FRAGMENT";
}

/// The value as `T`s: one, those of an array, or `otherwise`.
template <class T>
std::span<const T> Elements(const ShaderValue* value, const T& otherwise) {
  // `get_if` gives null for a null `value` as well as for another type, so a missing value ends up
  // at `otherwise`. The span is never empty, which lets callers read element 0 unchecked. It may
  // point at `otherwise`, so that must be a variable that outlives the span, not a temporary.
  if (const auto* one = std::get_if<T>(value)) return {one, 1};
  const auto* array = std::get_if<std::vector<T>>(value);
  return array && !array->empty() ? std::span<const T>(*array) : std::span<const T>(&otherwise, 1);
}

/// The compiler's log with each "<file number>:<line>(<column>): " that begins a line written as
/// "<file>:<line>: ". Lines of another form stay as they are.
std::string NameSourceFiles(std::string_view log, std::span<const std::string> files) {
  // With files {"a.glsl", "b.glsl"}, the line "1:12(5): error: x" gives file 1, number 12 and
  // column 6, the place of "): ". The nine characters up to the message are dropped and the result
  // is "b.glsl:12: error: x". With no files given, no number is in range and the log's lines come
  // through unchanged.
  std::string named;
  while (!log.empty()) {
    std::string_view line = log.substr(0, log.find('\n'));
    // The last line may lack a newline, and then `size() + 1` would reach past the end of the log.
    log.remove_prefix(std::min(line.size() + 1, log.size()));
    size_t file = 0;
    int number = 0;
    const char* const end = line.data() + line.size();
    // A line that does not begin with a number leaves `file` at 0, a valid index, so the error
    // code has to be tested too.
    const auto [afterFile, fileError] = std::from_chars(line.data(), end, file);
    const size_t column = line.find("): ");
    if (fileError == std::errc() && file < files.size() && afterFile != end && *afterFile == ':' &&
        std::from_chars(afterFile + 1, end, number).ec == std::errc() && column != line.npos) {
      named += fmt::format("{}:{}: ", files[file], number);
      line.remove_prefix(column + 3);
    }
    named.append(line).append(log.empty() ? "" : "\n");
  }
  return named;
}

}  // namespace

Program::Program(const std::string& path, const std::string& defines, const std::string& source,
                 std::initializer_list<GLenum> stages, std::span<const std::string> files) {
  // Counts attempts, so a program that fails to link is included.
  ++EditStatistics().programsCompiled;
  isValid = Link(path, defines, source, stages, files);
  // An invalid program keeps an empty input list and locations of -1.
  if (!isValid) return;
  FindUniforms();
  FindStorageBlocks();
}

Program& Program::ForShader(const Shader* shader, const std::vector<std::string>& keywords) {
  if (!shader) return GetPlaceholder();
  // Kept between calls so that its memory is reused; the map copies it only when it adds a
  // variant.
  static std::string defines;
  defines.clear();
  for (const std::string& keyword : shader->GetKeywords().GetAll()) {
    // The search needs `keywords` to be sorted. Keywords the shader does not declare are ignored,
    // and the defines follow the shader's own order, so the same set of enabled keywords always
    // makes the same key.
    if (std::binary_search(keywords.begin(), keywords.end(), keyword) ||
        ShaderGlobals::Get().IsKeywordEnabled(keyword)) {
      defines.append("#define ").append(keyword).append("\n");
    }
  }
  const std::initializer_list<GLenum> stages{GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
  Variants& variants = DeviceCopy<Variants>(shader->deviceCopy);
  // `try_emplace` constructs the `Program`, and so compiles, only when the key is new. A failed
  // variant stays in the map as well, so its error is logged once and not at each draw. Map nodes
  // do not move, so the reference stays good when other variants are added.
  Program& program =
      variants.try_emplace(defines, shader->GetPath(), defines, shader->GetSource(), stages)
          .first->second;
  return program.IsValid() ? program : GetPlaceholder();
}

Program& Program::GetPlaceholder() { return PerContext<Placeholder>().program; }

bool Program::Link(const std::string& path, const std::string& defines, const std::string& source,
                   std::initializer_list<GLenum> stages, std::span<const std::string> files) {
  char log[kMaxLogLength] = "";
  GLint succeeded = GL_TRUE;
  for (GLenum stage : stages) {
    const std::string text = fmt::format("#version 430 core\n{}#define {}\n#line 1\n{}", defines,
                                         GetStageName(stage), source);
    const char* const characters = text.c_str();
    const GLuint compiled = glCreateShader(stage);
    glShaderSource(compiled, 1, &characters, nullptr);
    glCompileShader(compiled);
    glGetShaderiv(compiled, GL_COMPILE_STATUS, &succeeded);
    glGetShaderInfoLog(compiled, kMaxLogLength, nullptr, log);
    glAttachShader(program, compiled);
    // The shader is attached, so this only marks it; GL frees it once the program no longer holds
    // it.
    glDeleteShader(compiled);
    // Leaves `log` with the message of the stage that failed, before another stage can overwrite
    // it.
    if (!succeeded) break;
  }
  if (succeeded) {
    glLinkProgram(program);
    glGetProgramiv(program, GL_LINK_STATUS, &succeeded);
    glGetProgramInfoLog(program, kMaxLogLength, nullptr, log);
  }
  if (!succeeded) {
    Log::Error("{}: the shader does not compile: {}", path, NameSourceFiles(log, files));
  }
  return succeeded;
}

void Program::FindUniforms() {
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  // Unit 0 is `kShadowUnit`, so ordinary samplers are numbered from 1.
  int nextUnit = kShadowUnit + 1;
  for (GLint i = 0; i < count; ++i) {
    char fullName[kMaxNameLength];
    Input input{};
    glGetActiveUniform(program, i, kMaxNameLength, nullptr, &input.arraySize, &input.type,
                       fullName);
    input.location = glGetUniformLocation(program, fullName);
    std::string_view name = fullName;
    // GL reports an array under the name of its first element: "weights[0]" is looked up as
    // "weights". The location was asked for with the full name.
    if (name.ends_with("[0]")) name.remove_suffix(3);
    // "albedo_ST" becomes the property "albedo" with `isTiling` set, so it reads the same texture
    // binding as the sampler "albedo" and takes the scale and offset from it.
    input.isTiling = name.ends_with("_ST");
    if (input.isTiling) name.remove_suffix(3);
    input.id = name;

    if (name == "vp_ObjectToScene") {
      objectToSceneLocation = input.location;
    } else if (name == "vp_ObjectToWorld") {
      objectToWorldLocation = input.location;
    } else if (name == "vp_ObjectToClip") {
      objectToClipLocation = input.location;
    } else if (name == "vp_LightMask") {
      lightMaskLocation = input.location;
    } else if (input.type == GL_SAMPLER_2D_SHADOW) {
      // The unit is set once and the sampler is left out of `inputs`, so `Apply` neither binds a
      // texture to this unit nor disturbs the one bound there.
      glProgramUniform1i(program, input.location, kShadowUnit);
    } else {
      if (input.type == GL_SAMPLER_2D) {
        // The sampler's unit is fixed here for the life of the program. From now on `location`
        // holds that unit, and `Upload` binds a texture to it instead of setting a uniform.
        glProgramUniform1i(program, input.location, nextUnit);
        input.location = nextUnit++;
      }
      inputs.push_back(input);
    }
  }
}

// Each storage block becomes an input under its block name, bound at its own index: the third
// block gets binding 2, whatever binding its GLSL layout gives.
void Program::FindStorageBlocks() {
  GLint count = 0;
  glGetProgramInterfaceiv(program, kStorageBlock, GL_ACTIVE_RESOURCES, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[kMaxNameLength];
    glGetProgramResourceName(program, kStorageBlock, i, kMaxNameLength, nullptr, name);
    glShaderStorageBlockBinding(program, i, i);
    inputs.push_back({PropertyId(name), kStorageBlock, i});
  }
}

void Program::Begin(const ShaderValues& engine) {
  glUseProgram(program);
  for (Input& input : inputs) {
    // These lookups are done once for a run of draws; `Apply` then falls back on the pointer
    // alone.
    input.shared = engine.FindValue(input.id);
    if (!input.shared) input.shared = ShaderGlobals::Get().FindValue(input.id);
    // Forces a full upload at the next `Apply`. Texture units and storage bindings belong to the
    // context, so another program may have changed them, and a value may have changed behind the
    // same address.
    input.isUploaded = false;
  }
}

void Program::Apply(const ShaderValues* own, const ShaderValues* material) {
  for (Input& input : inputs) {
    const ShaderValue* value = own ? own->FindValue(input.id) : nullptr;
    if (!value && material) value = material->FindValue(input.id);
    if (!value) value = input.shared;
    // Compares addresses, not contents. Two draws with the same material and no values of their
    // own upload nothing the second time; if the first had its own colour, the second sees the
    // material's pointer instead and uploads it. `isUploaded` tells a null that was already
    // uploaded as a default from an input not yet handled.
    if (input.isUploaded && input.uploaded == value) continue;
    Upload(input, value);
    input.uploaded = value;
    input.isUploaded = true;
  }
}

void Program::SetObject(const Mat4& objectToScene, const Mat4& objectToWorld,
                        const Mat4& objectToClip, int lightMask) const {
  // The program must be in use. GL ignores location -1, so a shader that lacks one of these
  // uniforms needs no test.
  glUniformMatrix4fv(objectToSceneLocation, 1, GL_FALSE, objectToScene.Data());
  glUniformMatrix4fv(objectToWorldLocation, 1, GL_FALSE, objectToWorld.Data());
  glUniformMatrix4fv(objectToClipLocation, 1, GL_FALSE, objectToClip.Data());
  glUniform1i(lightMaskLocation, lightMask);
}

// Converts the value to the type that the shader declares. A null value or one of an unsuitable
// type becomes a default, so the uniform does not keep what an earlier draw left. Uniform types
// without a case are skipped.
void Program::Upload(const Input& input, const ShaderValue* value) {
  const auto* binding = std::get_if<TextureBinding>(value);
  const auto* integer = std::get_if<int>(value);
  // Lets an int property feed a float uniform: 3 arrives as 3.0.
  const float number = integer ? static_cast<float>(*integer) : 0.0f;
  Vec4 vector;
  if (input.isTiling) {
    const TextureBinding tiling = binding ? *binding : TextureBinding();
    // A texture binding is not a `Vec4`, so `Elements` falls back to `vector` and the tiling
    // reaches the uniform that way.
    vector = {tiling.scale.x, tiling.scale.y, tiling.offset.x, tiling.offset.y};
  }
  const Mat4 identity;
  const auto floats = Elements(value, number);
  const auto vectors = Elements(value, vector);
  const auto matrices = Elements(value, identity);
  // Eight values for an array of four upload four; two values leave the last two elements as they
  // were.
  const auto count = [&](size_t size) { return Math::Min<GLsizei>(size, input.arraySize); };

  switch (input.type) {
    case GL_FLOAT:
      return glUniform1fv(input.location, count(floats.size()), floats.data());
    case GL_INT:
    case GL_BOOL:
      // A float is cut towards zero, so 2.7 arrives as 2.
      return glUniform1i(input.location, integer ? *integer : Math::TruncateToInt(floats[0]));
    case GL_UNSIGNED_INT:
      return glUniform1ui(input.location, integer ? *integer : Math::TruncateToInt(floats[0]));
    case GL_FLOAT_VEC2:
      // Vectors are held as `Vec4`, so a smaller uniform takes the leading components of the first
      // one.
      return glUniform2fv(input.location, 1, &vectors[0].x);
    case GL_FLOAT_VEC3:
      return glUniform3fv(input.location, 1, &vectors[0].x);
    case GL_FLOAT_VEC4:
      return glUniform4fv(input.location, count(vectors.size()), &vectors[0].x);
    case GL_FLOAT_MAT4:
      return glUniformMatrix4fv(input.location, count(matrices.size()), GL_FALSE,
                                matrices[0].Data());
    case GL_SAMPLER_2D:
      return BindTexture(input.location, binding ? binding->texture.Get() : nullptr);
    case kStorageBlock: {
      const auto* buffer = std::get_if<Ref<GpuBuffer>>(value);
      return BindStorage(input.location, buffer ? buffer->Get() : nullptr);
    }
  }
}

}  // namespace vp::gl

namespace vp {

void Device::Compile(const ShaderVariant& variant) {
  // The result is not needed: the lookup compiles the variant and stores it, so that a later draw
  // finds it ready. Global keywords enabled at this moment are part of what is compiled.
  if (Graphics::HasContext())
    gl::Program::ForShader(variant.shader.Get(), variant.keywords.GetAll());
}

bool Graphics::CheckShaders() {
  try {
    OpenOffscreenContext();
  } catch (const Error& error) {
    Log::Error("The shaders cannot be compiled: {}", error.what());
    return false;
  }
  bool isSound = true;
  // Each program is a temporary, destroyed as soon as its validity is known. `&=` keeps an earlier
  // failure, whatever compiles later.
  const auto compiles = [&](const std::string& path, const std::string& defines,
                            std::initializer_list<GLenum> stages) {
    std::vector<std::string> files;
    const std::string source = ShaderSource::Read(path, &files);
    const bool isValid = gl::Program(path, defines, source, stages, files).IsValid();
    isSound &= isValid;
    return isValid;
  };
  for (const std::string& path : Content::ListFiles()) {
    if (path.ends_with(".glsl")) {
      const Ref<Shader> shader = Content::Load<Shader>(path);
      // When the plain variant fails, its keywords are not tried, which would mostly repeat the
      // same errors.
      if (!shader || !compiles(path, "", {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER})) continue;
      // Tries each keyword alone, not in combination: three keywords make four programs with the
      // plain one.
      for (const std::string& keyword : shader->GetKeywords().GetAll()) {
        const std::string defines = fmt::format("#define {}\n", keyword);
        if (!compiles(path, defines, {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER})) break;
      }
    } else if (path.ends_with(".compute")) {
      const Ref<ComputeProgram> compute = Content::Load<ComputeProgram>(path);
      for (int kernel = 0; compute && kernel < compute->GetKernelCount(); ++kernel) {
        const std::string defines =
            fmt::format("#define KERNEL_{}\n", compute->GetKernelName(kernel));
        if (!compiles(path, defines, {GL_COMPUTE_SHADER})) break;
      }
    }
  }
  return isSound;
}

void Device::Dispatch(const ComputeProgram& compute) {
  if (!Graphics::HasContext()) return;
  const auto [kernel, groups] = compute.GetLastDispatch();
  const std::string defines = fmt::format("#define KERNEL_{}\n", compute.GetKernelName(kernel));
  const std::initializer_list<GLenum> stages{GL_COMPUTE_SHADER};
  gl::Program& program =
      gl::DeviceCopy<gl::Variants>(compute.deviceCopy)
          .try_emplace(defines, compute.GetPath(), defines, compute.GetSource(), stages)
          .first->second;
  // There is no placeholder for a kernel; one that does not compile does nothing.
  if (!program.IsValid()) return;
  program.Begin(compute);
  // `compute` itself was given to `Begin`, so its values come first and the global ones after
  // them.
  program.Apply(nullptr, nullptr);
  glDispatchCompute(groups.x, groups.y, groups.z);
  // Makes what the kernel wrote visible to the GL commands that follow, such as draws or a
  // download.
  glMemoryBarrier(GL_ALL_BARRIER_BITS);
}

}  // namespace vp
