#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <utility>

#include "engine/render/graphics.h"

namespace vp::gl {

/// Differs for each context that is attached; 0 without one.
int GetContextId();
Graphics::Statistics& EditStatistics();

/// Owns one OpenGL object, unless its context has gone and taken it along.
class Handle {
 public:
  enum class Kind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Program };

  explicit Handle(Kind kind);
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle();

  operator GLuint() const { return name; }

 private:
  Kind kind;
  GLuint name = 0;
  int contextId = GetContextId();
};

/// The `T` in a "deviceCopy" member, made anew if there is none for the present context.
template <class T>
T& DeviceCopy(std::shared_ptr<void>& slot) {
  struct Tagged {
    int contextId = GetContextId();
    T value;
  };
  if (!slot || static_cast<Tagged*>(slot.get())->contextId != GetContextId()) {
    slot = std::make_shared<Tagged>();
  }
  return static_cast<Tagged*>(slot.get())->value;
}

/// The present context's one `T`.
template <class T>
T& PerContext() {
  static auto& slot = *new std::shared_ptr<void>;
  return DeviceCopy<T>(slot);
}

}  // namespace vp::gl
