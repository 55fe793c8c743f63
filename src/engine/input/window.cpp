/*
 * Opens the SDL window, with an OpenGL context where graphics are wanted, and turns SDL's events
 * into the input feeds. Pumping applies the cursor state, drains the queue and then updates the
 * gamepad, so its axes are read after its events. Quit and focus events count even when the window
 * feeds no input. Drawing measures the window in pixels, while fitting and the mouse use SDL's
 * window units.
 */
#include "engine/input/window.h"

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/input/sdl_devices.h"
#include "engine/render/graphics.h"

namespace vp {
namespace {

/// Keeps SDL started.
struct SdlLibrary {
  SdlLibrary() {
    // Otherwise SDL catches SIGINT and SIGTERM and turns them into quit events, which take effect
    // only if the queue is read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
      Fail("SDL_Init failed: {}", SDL_GetError());
    }
  }
  ~SdlLibrary() { SDL_Quit(); }
};

/// Without a display SDL quietly picks a driver that shows nothing.
void RequireDisplay() {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  // A driver named in the environment was asked for, so it is accepted even if it shows nothing.
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    Fail("There is no display to open a window on; --headless needs none");
  }
}

/// The smallest size that the window can be made, so that the game keeps a picture to draw.
constexpr Vec2Int kMinimumSize{320, 180};

/// The largest size of this shape that the display shows whole, less the given frame around the
/// window; the size itself where it fits.
Vec2Int FitToDisplay(SDL_Window* window, Vec2Int size, Vec2Int frame) {
  SDL_Rect usable;
  // Before the window exists the first display is taken, as it is when SDL answers a negative
  // index.
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetDisplayUsableBounds(Math::Max(display, 0), &usable) != 0) return size;
  const Vec2 room = Vec2Int{usable.w - frame.x, usable.h - frame.y}.ToFloat();
  // The tighter direction decides for both: 1600 by 900 in a room of 1200 by 900 scales by 0.75 to
  // 1200 by 675. The minimum is applied to each side alone, so a very small result may lose the
  // shape.
  const float scale = Math::Min(1.0f, Math::Min(room.x / size.x, room.y / size.y));
  if (scale >= 1.0f) return size;
  return {Math::Max(Math::FloorToInt(size.x * scale), kMinimumSize.x),
          Math::Max(Math::FloorToInt(size.y * scale), kMinimumSize.y)};
}

}  // namespace

struct Window::State {
  void Open(const Options& options);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleDeviceEvent(const SDL_Event& event);
  void FeedMousePosition(int x, int y) const;
  void ApplyCursor() const;
  void FitWithFrame(Vec2Int asked) const;

  // Members are destroyed in reverse order, so the library must stay first: the gamepad, the
  // context and the window all need SDL until they are gone.
  SdlLibrary library;
  std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window{nullptr, &SDL_DestroyWindow};
  std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context{nullptr, &SDL_GL_DeleteContext};
  SdlGamepad gamepad;
  bool feedsInput = true;
  bool hasFocus = true;
  bool isCloseRequested = false;
};

void Window::State::Open(const Options& options) {
  RequireDisplay();
  // SDL picks the window's pixel format from these attributes, so they must be set before the
  // window is created.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.hasGraphics ? SDL_WINDOW_OPENGL : 0);
  // The frame's size is unknown until there is a window, so this first fit ignores it and
  // `FitWithFrame` corrects it.
  const Vec2Int size = options.fitsDisplay ? FitToDisplay(nullptr, options.size, {}) : options.size;
  window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, size.x, size.y, flags));
  if (!window) Fail("SDL_CreateWindow failed: {}", SDL_GetError());
  SDL_SetWindowMinimumSize(window.get(), kMinimumSize.x, kMinimumSize.y);
  if (options.fitsDisplay) FitWithFrame(options.size);
  // SDL2 starts with text input on where there is no screen keyboard, and an input method could
  // then take key presses.
  SDL_StopTextInput();
  feedsInput = options.feedsInput;
  if (!options.hasGraphics) return;

  context.reset(SDL_GL_CreateContext(window.get()));
  if (!context) Fail("SDL_GL_CreateContext failed for OpenGL 4.3: {}", SDL_GetError());
  SDL_GL_SetSwapInterval(1);
  Graphics::AttachContext();
}

/// Once the window manager has framed the window, shrinks it further where the frame would push it
/// off the display, and centres it again.
void Window::State::FitWithFrame(Vec2Int asked) const {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window.get(), &top, &left, &bottom, &right) != 0) return;
  // Fits the size first asked for, not the present one, so the rounding of the first fit does not
  // add up.
  const Vec2Int size = FitToDisplay(window.get(), asked, {left + right, top + bottom});
  Vec2Int now;
  SDL_GetWindowSize(window.get(), &now.x, &now.y);
  if (size == now) return;
  SDL_SetWindowSize(window.get(), size.x, size.y);
  SDL_SetWindowPosition(window.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Window::State::HandleWindowEvent(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) hasFocus = true;
  if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    hasFocus = false;
    // A key let go while another window has the focus may send no event here, and would stay held.
    if (feedsInput) Input::Feed::ReleaseAllKeys();
  }
}

void Window::State::HandleDeviceEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key sends repeated key-down events; only the real press is fed.
      if (event.key.repeat) break;
      Input::Feed::SetKey(KeyOfScancode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      Input::Feed::SetKey(KeyOfMouseButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      FeedMousePosition(event.motion.x, event.motion.y);
      Input::Feed::MoveMouse(Vec2Int{event.motion.xrel, -event.motion.yrel}.ToFloat());
      break;
    case SDL_MOUSEWHEEL:
      Input::Feed::TurnWheel(event.wheel.preciseY);
      break;
    default:
      gamepad.Handle(event);
  }
}

void Window::State::FeedMousePosition(int x, int y) const {
  int height = 0;
  SDL_GetWindowSize(window.get(), nullptr, &height);
  // Flips y so that it counts from the bottom row: in a window 720 high, 0 becomes 719 and 719
  // becomes 0.
  Input::Feed::SetMousePosition(Vec2Int{x, height - 1 - y}.ToFloat());
}

void Window::State::ApplyCursor() const {
  const SDL_bool isLocked = Input::IsCursorLocked() ? SDL_TRUE : SDL_FALSE;
  if (SDL_GetRelativeMouseMode() != isLocked) SDL_SetRelativeMouseMode(isLocked);
  SDL_ShowCursor(Input::IsCursorVisible() ? SDL_ENABLE : SDL_DISABLE);
}

Window::Window(const Options& options) : state(std::make_unique<State>()) { state->Open(options); }

Window::~Window() {
  // This body runs before `state` is destroyed, so the graphics let go while the context still
  // exists.
  if (state->context) Graphics::DetachContext();
}

void Window::PumpEvents() {
  if (state->feedsInput) state->ApplyCursor();
  for (SDL_Event event; SDL_PollEvent(&event);) {
    if (event.type == SDL_QUIT) {
      state->isCloseRequested = true;
    } else if (event.type == SDL_WINDOWEVENT) {
      state->HandleWindowEvent(event.window);
    } else if (state->feedsInput) {
      state->HandleDeviceEvent(event);
    }
  }
  // Without fed input no event ever opens a pad, so this then does nothing.
  state->gamepad.Update();
}

bool Window::IsCloseRequested() const { return state->isCloseRequested; }
bool Window::HasFocus() const { return state->hasFocus; }

Vec2Int Window::GetSize() const {
  Vec2Int size;
  SDL_GetWindowSizeInPixels(state->window.get(), &size.x, &size.y);
  // A window can report a size of 0, as when minimized; callers get at least 1 each way and may
  // divide by it.
  return {Math::Max(size.x, 1), Math::Max(size.y, 1)};
}

void Window::Draw() {
  const Vec2Int size = GetSize();
  // Framebuffer 0 is the window's own in OpenGL, the one that the swap then shows.
  Graphics::DrawFrame({.framebuffer = 0, .width = size.x, .height = size.y});
  SDL_GL_SwapWindow(state->window.get());
}

}  // namespace vp
