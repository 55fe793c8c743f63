#pragma once

#include "engine/render/gl/gl_object.h"

namespace vp {

class GpuBuffer;
class Mesh;

/// Each uploads first if the device's copy is missing or out of date.
namespace gl {

/// Draws with the program that is in use. A mesh with an index out of range is reported and
/// skipped.
void DrawSubmesh(const Mesh& mesh, int submesh);
/// Binds white for none.
void BindTexture(int unit, const Texture* texture);
void BindStorage(int binding, const GpuBuffer* buffer);

}  // namespace gl
}  // namespace vp
