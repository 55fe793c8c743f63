#pragma once

#include <cstddef>
#include <span>

namespace vp {

class ComputeProgram;
class GpuBuffer;
class Mesh;
struct ShaderVariant;

/// What the classes of this folder ask of the graphics device. Each does nothing without a context.
namespace Device {

void Compile(const ShaderVariant& variant);
void Dispatch(const ComputeProgram& program);
void Upload(const Mesh& mesh);
/// Sends that range of the buffer's bytes, if the device has a copy already.
void Upload(const GpuBuffer& buffer, size_t offset, size_t size);
/// Leaves `into` alone when the device has no copy.
void Download(const GpuBuffer& buffer, std::span<std::byte> into);

}  // namespace Device
}  // namespace vp
