#pragma once

#include "engine/scene/object.h"

namespace vp {

/// Shared, mutable content with an identity: a material, a clip, a dialogue line. A loaded asset
/// is named after its file unless the file gives a "name".
class Asset : public Object {
 public:
  const std::string& GetName() const override { return name; }
  void SetName(std::string newName) { name = std::move(newName); }

 private:
  VP_DESCRIBED(Asset);

  std::string name;
};

}  // namespace vp
