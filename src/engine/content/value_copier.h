#pragma once

#include "engine/base/function_ref.h"
#include "engine/content/value_access.h"

namespace vp {

/// Copies described values deeply, passing every reference through `remap`.
class ValueCopier {
 public:
  explicit ValueCopier(FunctionRef<Ref<Object>(Ref<Object>)> remapReference)
      : remap(remapReference) {}

  void Copy(const ValueType& type, const void* from, void* to) const;
  /// The fields of the most derived class that the two share.
  void CopyFields(const Object& from, Object& to) const;

 private:
  void CopyRecord(RecordView from, RecordView to) const;
  WiredCall CopyCall(const WiredCall& call) const;

  FunctionRef<Ref<Object>(Ref<Object>)> remap;
};

}  // namespace vp
