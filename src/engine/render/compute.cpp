/*
 * Keeps a copy of each shader buffer's bytes in main memory and turns the text of a compute file
 * into a program with named kernels. Writes go into that copy first and then to the device; reads
 * start from it and let the device overwrite the result. A dispatch is checked and recorded before
 * it is passed on, so the record exists with or without a graphics context.
 */
#include "engine/render/compute.h"

#include <algorithm>

#include "engine/content/content.h"
#include "engine/content/describe.h"
#include "engine/render/device.h"
#include "engine/render/shader_source.h"

namespace vp {
namespace {

const Content::Importer kImporter(".compute", [](const std::string& path) {
  return Content::Imported{ComputeProgram::FromSource(path, ShaderSource::Read(path))};
});

}  // namespace

VP_DESCRIBE(GpuBuffer, Asset) {}
VP_DESCRIBE(ComputeProgram, Asset) { VP_FIELDS(path, source, kernels, values); }

GpuBuffer::GpuBuffer(int count, int stride)
    : stride(stride), bytes(count > 0 && stride > 0 ? size_t{1} * count * stride : 0) {
  // A count or stride of zero or less leaves `bytes` empty, so this one test covers both.
  if (bytes.empty()) Fail("a buffer cannot have {} records of {} bytes", count, stride);
}

void GpuBuffer::Write(std::span<const std::byte> data, int first) {
  // Widened before multiplying, so that large products do not overflow an int. With a stride of
  // 16, record 3 starts at byte 48, and 32 bytes from there need a buffer of at least 80.
  const size_t offset = size_t{1} * first * stride;
  if (first < 0 || offset + data.size() > bytes.size()) {
    Fail("{} bytes from record {} on do not fit a buffer of {} records of {} bytes", data.size(),
         first, GetCount(), stride);
  }
  std::copy(data.begin(), data.end(), bytes.begin() + offset);
  Device::Upload(*this, offset, data.size());
}

void GpuBuffer::Read(std::span<std::byte> into) {
  // Download leaves `into` alone without a device copy, so the caller then still gets what was
  // last uploaded.
  std::copy_n(bytes.begin(), into.size(), into.begin());
  Device::Download(*this, into);
}

Ref<ComputeProgram> ComputeProgram::FromSource(std::string path, std::string source) {
  const Json header = ShaderSource::ParseHeader(source);
  const Json* names = header.Find("kernels");
  if (!names) Fail("a compute program opens with /* {{\"kernels\": [...]}} */");
  const Ref<ComputeProgram> program = Create<ComputeProgram>();
  for (const Json& name : names->AsList()) program->kernels.push_back(name.AsText());
  program->path = std::move(path);
  program->source = std::move(source);
  return program;
}

bool ComputeProgram::HasKernel(std::string_view kernelName) const {
  return std::find(kernels.begin(), kernels.end(), kernelName) != kernels.end();
}

int ComputeProgram::FindKernel(std::string_view kernelName) const {
  if (!HasKernel(kernelName)) Fail("{} has no kernel \"{}\"", path, kernelName);
  return static_cast<int>(std::find(kernels.begin(), kernels.end(), kernelName) - kernels.begin());
}

void ComputeProgram::Dispatch(int kernel, int groupsX, int groupsY, int groupsZ) {
  if (kernel < 0 || kernel >= std::ssize(kernels)) Fail("{} has no kernel {}", path, kernel);
  // Set before the call, since Device::Dispatch receives only the program. A group count of zero
  // is recorded too but runs nothing.
  lastDispatch = {kernel, {groupsX, groupsY, groupsZ}};
  if (Math::Min(groupsX, groupsY, groupsZ) > 0) Device::Dispatch(*this);
}

}  // namespace vp
