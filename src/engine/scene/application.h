#pragma once

#include <string>
#include <string_view>

/// What the game may know of the program that runs it.
namespace vp::Application {

/// How the program was started. The host fills this in before the first frame.
struct Setup {
  /// A folder of the game's own for saves and the log. It exists, or is empty when it could not
  /// be made: the game then plays without saving.
  std::string dataFolder;
  /// No devices, and a simulated clock.
  bool isHeadless = true;
  /// The player sits at a desk and wears no headset.
  bool isFlatScreen = false;
  /// A level to load together with the base scene, in place of the menu; empty for none.
  std::string startScene;
};

const Setup& GetSetup();
void SetSetup(Setup setup);

std::string_view GetVersion();

bool HasFocus();
/// On a change, calls `WhenFocusChanged` on the components of all active objects.
void SetFocus(bool hasFocus);

/// Asks the host to end the run after this frame.
void RequestQuit();
bool IsQuitRequested();
/// Calls `WhenQuitting` everywhere, then destroys every scene.
void Shutdown();

}  // namespace vp::Application
