/*
 * Hands text to SDL's clipboard when its video subsystem is running, and logs a warning on
 * failure.
 */
#include "engine/input/clipboard.h"

#include <SDL.h>

#include "engine/base/log.h"

namespace vp {

void Clipboard::SetText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning("Cannot copy to the clipboard: {}", SDL_GetError());
  }
}

}  // namespace vp
