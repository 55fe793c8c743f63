// Takes any bytes for a scene file, among the bundled content. Nothing is woken.

#include "engine/content/loader.h"
#include "engine/scene/frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vp;
  Log::Redirect([](Log::Level, std::string_view) {});
  [[maybe_unused]] static const bool isOpen = Content::Open(Content::GetBundledFolder());

  Content::AddMemoryFile("Fuzzed.json", {reinterpret_cast<const char*>(data), size});
  if (const auto objects = Loader::LoadScene("Fuzzed")) {
    for (Ref<SceneObject> object : *objects) DestroyImmediately(object);
  }
  Frame::Run(0.0f);  // frees what was destroyed
  return 0;
}
