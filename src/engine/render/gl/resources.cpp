/*
 * Keeps GL copies of meshes, textures and buffers, and binds them for drawing. Each copy hangs on
 * its resource's `deviceCopy` and is made on first use in a context. Binding is also what
 * refreshes it: meshes and textures are uploaded again when their version differs from the one
 * recorded, while a buffer is filled once and then changed through `Device::Upload`.
 */
#include "engine/render/gl/resources.h"

#include <tuple>

#include "engine/render/compute.h"
#include "engine/render/device.h"
#include "engine/render/mesh.h"

namespace vp::gl {
namespace {

/// The locations of shaders/common/mesh.inc.
enum Attribute { kPosition, kNormal, kUv, kColor, kExtra };

// The vertex array remembers the attribute layout and the index buffer, so binding it is enough to
// draw an unchanged mesh.
struct DeviceMesh {
  Handle vertexArray{Handle::Kind::VertexArray};
  Handle vertices{Handle::Kind::Buffer};
  Handle indices{Handle::Kind::Buffer};
  std::vector<size_t> submeshOffsets;  // bytes; empty for a mesh that cannot be drawn
  uint32_t version = 0;
};

// The sampling settings belong to the GL texture, so a change of wrap or filter counts as a change
// like a new version and uploads the image again.
struct DeviceTexture {
  Handle texture{Handle::Kind::Texture};
  std::tuple<uint32_t, TextureWrap, TextureFilter>
      uploaded{};  // the version, and how it is sampled
};

struct WhiteTexture : DeviceTexture {};

struct DeviceBuffer {
  Handle buffer{Handle::Kind::Buffer};
  bool isFilled = false;
};

// Places one attribute's list after those before it and moves `offset` past it. A list whose size
// differs from the vertex count is switched off and takes no room: with four vertices, 12-byte
// positions and no normals, the uvs begin at byte 48.
template <class T>
void UploadAttribute(Attribute location, const std::vector<T>& list, size_t vertexCount,
                     size_t& offset) {
  if (list.size() != vertexCount) {
    glDisableVertexAttribArray(location);
    return;
  }
  glBufferSubData(GL_ARRAY_BUFFER, offset, list.size() * sizeof(T), list.data());
  glEnableVertexAttribArray(location);
  // The number of components follows from the size, so `T` must consist of floats only.
  glVertexAttribPointer(location, sizeof(T) / sizeof(float), GL_FLOAT, GL_FALSE, 0,
                        reinterpret_cast<const void*>(offset));
  offset += list.size() * sizeof(T);
}

void Upload(const MeshData& data, DeviceMesh& device) {
  constexpr size_t kVertexSize = 2 * sizeof(Vec3) + sizeof(Vec2) + sizeof(Color) + sizeof(Vec4);
  ++EditStatistics().meshUploads;
  const size_t count = data.positions.size();
  glBindBuffer(GL_ARRAY_BUFFER, device.vertices);
  // Reserves room for every attribute; absent ones leave the end of the buffer unused.
  glBufferData(GL_ARRAY_BUFFER, count * kVertexSize, nullptr, GL_DYNAMIC_DRAW);
  size_t offset = 0;
  UploadAttribute(kPosition, data.positions, count, offset);
  UploadAttribute(kNormal, data.normals, count, offset);
  UploadAttribute(kUv, data.uvs, count, offset);
  UploadAttribute(kColor, data.colors, count, offset);
  UploadAttribute(kExtra, data.extras, count, offset);

  size_t indexBytes = 0;
  for (const Submesh& submesh : data.submeshes) {
    // All submeshes share one index buffer. With 6 and 3 indices of 4 bytes they start at 0 and
    // 24, and the buffer takes 36. `Bind` must have cleared the list beforehand.
    device.submeshOffsets.push_back(indexBytes);
    indexBytes += submesh.indices.size() * sizeof(int);
  }
  // This binding is recorded in the vertex array, which must therefore be bound already.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, device.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, nullptr, GL_DYNAMIC_DRAW);
  for (size_t i = 0; i < data.submeshes.size(); ++i) {
    const std::vector<int>& indices = data.submeshes[i].indices;
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, device.submeshOffsets[i], indices.size() * sizeof(int),
                    indices.data());
  }
}

void Upload(const Bitmap& bitmap, TextureWrap wrap, TextureFilter filter) {
  // Both tables are indexed by the enum's value, so their order must match that of the
  // enumerators.
  constexpr GLint kWraps[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT};
  constexpr GLint kFilters[] = {GL_NEAREST, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
  ++EditStatistics().textureUploads;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, bitmap.bytes.data());
  // The smaller levels are computed from level 0, so this has to follow its upload.
  if (filter == TextureFilter::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, kWraps[ToInt(wrap)]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, kWraps[ToInt(wrap)]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kFilters[ToInt(filter)]);
  // Magnification has no mipmapped form in GL, so `Mipmapped` uses linear here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                  filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR);
}

const DeviceMesh& Bind(const Mesh& mesh) {
  SharedMeshData::Block& block = mesh.GetBlock();
  DeviceMesh& device = DeviceCopy<DeviceMesh>(block.deviceCopy);
  glBindVertexArray(device.vertexArray);
  // The version is recorded before the check, so a bad mesh is logged once for each version and
  // not at each draw. Its offsets stay empty, which makes `DrawSubmesh` skip it.
  if (std::exchange(device.version, block.version) != block.version) {
    device.submeshOffsets.clear();
    if (block.data.HasValidIndices()) {
      Upload(block.data, device);
    } else {
      Log::Error("The mesh \"{}\" names a vertex that it does not have", mesh.GetName());
    }
  }
  return device;
}

void Bind(const GpuBuffer& buffer) {
  DeviceBuffer& device = DeviceCopy<DeviceBuffer>(buffer.deviceCopy);
  // Leaves the buffer bound to this target, on which `Device::Upload` and `Device::Download` rely.
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, device.buffer);
  if (std::exchange(device.isFilled, true)) return;
  glBufferData(GL_SHADER_STORAGE_BUFFER, buffer.GetBytes().size(), buffer.GetBytes().data(),
               GL_DYNAMIC_DRAW);
}

}  // namespace

void DrawSubmesh(const Mesh& mesh, int submesh) {
  constexpr GLenum kModes[] = {GL_TRIANGLES, GL_LINES, GL_POINTS};
  const DeviceMesh& device = Bind(mesh);
  // Also catches a mesh that cannot be drawn, as it has no offsets at all.
  if (submesh >= std::ssize(device.submeshOffsets)) return;
  const MeshData& data = mesh.GetData();
  const Submesh& part = data.submeshes[submesh];
  // A disabled attribute reads a constant that is context state and not part of the vertex array,
  // so it is set at each draw.
  if (data.normals.size() != data.positions.size()) glVertexAttrib3f(kNormal, 0, 0, -1);
  if (data.colors.size() != data.positions.size()) glVertexAttrib4f(kColor, 1, 1, 1, 1);
  glDrawElements(kModes[ToInt(part.topology)], static_cast<GLsizei>(part.indices.size()),
                 GL_UNSIGNED_INT, reinterpret_cast<const void*>(device.submeshOffsets[submesh]));
  ++EditStatistics().draws;
}

void BindTexture(int unit, const Texture* texture) {
  // Binding and uploading act on the active unit, so this comes first.
  glActiveTexture(GL_TEXTURE0 + unit);
  DeviceTexture& device =
      texture ? DeviceCopy<DeviceTexture>(texture->deviceCopy) : PerContext<WhiteTexture>();
  glBindTexture(GL_TEXTURE_2D, device.texture);
  const auto wanted = texture ? std::tuple(texture->GetVersion(), texture->wrap, texture->filter)
                              : std::tuple(1u, TextureWrap::Repeat, TextureFilter::Nearest);
  if (std::exchange(device.uploaded, wanted) == wanted) return;
  const auto [version, wrap, filter] = wanted;
  static const Bitmap kWhite = Bitmap::Filled(1, 1, Color::White());
  Upload(texture ? texture->GetBitmap() : kWhite, wrap, filter);
}

void BindStorage(int binding, const GpuBuffer* buffer) {
  // Makes and fills the copy if need be, so that the name below refers to a buffer with contents.
  // A null buffer binds 0, which clears the binding.
  if (buffer) Bind(*buffer);
  const GLuint name = buffer ? GLuint{DeviceCopy<DeviceBuffer>(buffer->deviceCopy).buffer} : 0;
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, name);
}

}  // namespace vp::gl

namespace vp {

void Device::Upload(const Mesh& mesh) {
  if (Graphics::HasContext()) gl::Bind(mesh);
}

void Device::Upload(const GpuBuffer& buffer, size_t offset, size_t size) {
  // Without a device copy nothing needs sending: the first `Bind` uploads all the bytes as they
  // then are.
  if (!Graphics::HasContext() || !buffer.deviceCopy) return;
  gl::Bind(buffer);
  glBufferSubData(GL_SHADER_STORAGE_BUFFER, offset, size, buffer.GetBytes().data() + offset);
}

void Device::Download(const GpuBuffer& buffer, std::span<std::byte> into) {
  // Leaves `into` untouched when the buffer has no device copy.
  if (!Graphics::HasContext() || !buffer.deviceCopy) return;
  gl::Bind(buffer);
  glGetBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, into.size(), into.data());
}

}  // namespace vp
