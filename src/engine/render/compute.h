#pragma once

#include <cstddef>
#include <memory>

#include "engine/render/shader_values.h"
#include "engine/scene/asset.h"

namespace vp {

/// An array of records for shaders, which declare it as a storage block of the property's name.
/// Make one with `Create<GpuBuffer>(count, stride)` and `Destroy` it.
class GpuBuffer final : public Asset {
 public:
  /// All zero. Throws unless both are positive.
  GpuBuffer(int count, int stride);

  int GetCount() const { return static_cast<int>(bytes.size()) / stride; }

  /// Overwrites the records from `first` on. Throws when they do not fit.
  template <class T>
  void SetData(std::span<const T> records, int first = 0) {
    Write(std::as_bytes(records), first);
  }
  template <class T>
  void SetData(const std::vector<T>& records, int first = 0) {
    SetData(std::span<const T>(records), first);
  }
  /// With a graphics device this waits for it, and has what programs wrote.
  template <class T>
  std::vector<T> GetData() {
    std::vector<T> records(bytes.size() / sizeof(T));
    Read(std::as_writable_bytes(std::span(records)));
    return records;
  }

  /// What was last uploaded.
  std::span<const std::byte> GetBytes() const { return bytes; }
  /// The graphics device's copy.
  mutable std::shared_ptr<void> deviceCopy;

 private:
  VP_DESCRIBED(GpuBuffer);

  void Write(std::span<const std::byte> data, int first);
  void Read(std::span<std::byte> into);

  int stride;
  std::vector<std::byte> bytes;
};

/// A ".compute" file of the content. Its values and buffers serve all its kernels. Without a
/// graphics device it only keeps its inputs.
class ComputeProgram final : public Asset, public ShaderValues {
 public:
  struct DispatchRecord {
    int kernel = -1;
    Vec3Int groups;
  };

  /// `source` has its includes expanded already. Throws when its header is broken.
  static Ref<ComputeProgram> FromSource(std::string path, std::string source);

  bool HasKernel(std::string_view kernelName) const;
  /// Throws when there is none.
  int FindKernel(std::string_view kernelName) const;
  const std::string& GetKernelName(int kernel) const { return kernels.at(kernel); }
  int GetKernelCount() const { return static_cast<int>(kernels.size()); }

  /// Runs that many work groups.
  void Dispatch(int kernel, int groupsX, int groupsY = 1, int groupsZ = 1);
  const DispatchRecord& GetLastDispatch() const { return lastDispatch; }

  const std::string& GetPath() const { return path; }
  const std::string& GetSource() const { return source; }
  /// The graphics device's programs.
  mutable std::shared_ptr<void> deviceCopy;

 private:
  VP_DESCRIBED(ComputeProgram);

  std::string path;
  std::string source;
  std::vector<std::string> kernels;
  DispatchRecord lastDispatch;
};

}  // namespace vp
