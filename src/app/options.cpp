/*
 * Binds each command-line flag to a field of one `Options`, which CLI11 fills while it parses. The
 * caller gets either those options or an exit code, and `main` ends at once on a code.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include "engine/scene/application.h"

namespace vp {

std::variant<Options, int> ParseOptions(int argc, char** argv) {
  Options options;
  CLI::App app("Vennport: a story game in virtual reality. Without a headset it opens a window.",
               "vennport");
  app.set_version_flag("--version", "Vennport " + std::string(Application::GetVersion()));

  app.add_flag("--flat", options.isFlat, "Play at the desk, even if there is a headset");
  app.add_flag("--headless", options.isHeadless,
               "Run without devices on a simulated clock, and fail if an error is logged");
  // A negative count is refused while parsing, but 0 passes. The empty description keeps the range
  // out of the help text.
  app.add_option("--frames", options.frames, "Stop after this many frames")
      ->type_name("N")
      ->check(CLI::Range(0, std::numeric_limits<int>::max()).description(""));
  // The field is optional so that a seed left out differs from `--seed 0`: without one, `Play`
  // takes 0 for a simulated run and a random number otherwise.
  app.add_option("--seed", options.seed, "Seed the random numbers (0 when headless or scripted)")
      ->type_name("N")
      ->check(CLI::NonNegativeNumber.description(""));
  app.add_option("--content", options.contentFolder, "Use this content in place of the bundled one")
      ->type_name("DIR");
  app.add_option("--data", options.dataFolder,
                 "Keep saves and the log in DIR/vennport (default: $XDG_DATA_HOME)")
      ->type_name("DIR");
  app.add_option("--scene", options.scene,
                 "Skip the menu and start in this level: its path, or a scene's name alone")
      ->type_name("PATH");
  app.add_option("--script", options.script, "Play this input script, then stop (docs/scripts.md)")
      ->type_name("FILE");
  app.add_flag("--sway", options.isSwaying,
               "Sway the simulated head of a script or a headless run as a person's does");
  app.add_option("--screenshot", options.screenshot, "Write the last frame as a PNG")
      ->type_name("FILE");
  app.add_flag("--check", options.isCheck, "Report every problem in the content, and run nothing");

  try {
    // Help and version arrive as a `ParseError` too; `exit` prints them and answers 0, and for a
    // real mistake it answers another code.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error);
  }
  return options;
}

}  // namespace vp
