/*
 * Starts the built program as a child process and judges it from outside: by its exit code, its
 * output and the files it leaves. The fixture moves into the data folder, hides displays and
 * headset runtimes, and writes a tiny content folder; the tests add scripts or broken content to
 * it and mostly launch through Start. The signal and benchmark tests build their own command
 * lines, as they do not use that content. Child processes inherit the folder and the environment,
 * so both must be set before a launch.
 */
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/content/json.h"
#include "engine/scene/application.h"
#include "support/child_process.h"
#include "support/world_test.h"
// X11's macros must come last.
#include <X11/Xlib.h>

namespace vp {
namespace {

namespace fs = std::filesystem;

/// Runs the real program in a temporary folder, on content of one scene.
class ProgramTest : public WorldTest {
 protected:
  // The working folder changes first, as every relative path below and in the tests depends on it.
  ProgramTest() {
    fs::current_path(Application::GetSetup().dataFolder);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Points the OpenXR loader at a manifest that does not exist, so a runtime installed on the
    // machine cannot change the results.
    setenv("XR_RUNTIME_JSON", "/nonexistent/runtime.json", /*replace=*/1);
    fs::create_directory("content");
    Write("content/project.json", R"({"scenes": ["Start"]})");
    Write("content/Start.json", R"({"objects": [
        {"name": "Head", "tag": "MainCamera", "components": {"Camera": {}, "PoseDriver": {}}}]})");
    fs::create_directories("content/scenes");
    // Left out of the project's scene list on purpose of contrast with Start: the check still
    // counts it, and it can still be started by name.
    Write("content/scenes/Elsewhere.json", R"({"objects": [{"name": "Far"}]})");
  }

  // The temporary stream closes at the end of the statement, so the file is complete before a
  // child reads it. The parent folder must exist; a failed write goes unreported here.
  static void Write(const std::string& file, std::string_view text) { std::ofstream(file) << text; }

  // A file that cannot be opened reads as empty, so a caller that compares files should also look
  // at their content.
  static std::string Read(const std::string& file) {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), {}};
  }

  static ChildProcess Start(std::vector<std::string> options) {
    // The program is looked up beside the test's own executable, by its full path, so the change
    // of working folder does not matter.
    const fs::path program = fs::read_symlink("/proc/self/exe").replace_filename("vennport");
    options.insert(options.begin(), {program, "--content", "content", "--data", "data"});
    return ChildProcess(options);
  }
};

/// Waits until it shows.
::Window FindGameWindow() {
  // The search blocks until the window is visible, and timeout ends it after 60 seconds, so a
  // window that never comes cannot hang the test.
  ChildProcess search(
      {"timeout", "60", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^Vennport$"});
  return std::stoul(search.ReadLine());
}

/// Sends what a window manager sends.
void ClickCloseButton(::Window window) {
  Display* display = XOpenDisplay(nullptr);
  XEvent event{.xclient = {.type = ClientMessage,
                           .window = window,
                           .message_type = XInternAtom(display, "WM_PROTOCOLS", False),
                           .format = 32}};
  // A close request is a WM_PROTOCOLS message whose first value is the WM_DELETE_WINDOW atom; it
  // asks the program to quit and does not destroy the window.
  event.xclient.data.l[0] = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSendEvent(display, window, False, NoEventMask, &event);
  // XSendEvent only queues the event; closing the connection flushes it to the server.
  XCloseDisplay(display);
}

TEST_F(ProgramTest, ExitsWithTheOutcomeAndSaysWhy) {
  // The head takes 0.5 seconds to reach height 2, which is why the stage is reported at 0.5 s. The
  // same script fails with five frames, which end before it does, and with --flat, where the
  // height read is 0.
  Write("good.txt", "head at 0 2 0 over 0.5\nexpect Head Transform.position.y == 2\nstage Done");
  Write("wrong.txt", "wait 1\nexpect Head Transform.position.y > 5");
  // A step's own failure fails the run even where its error line is one the script allows.
  Write("allowed.txt", "allow error the value is\nwait 1\nexpect Head Transform.position.y > 5");
  Write("broken.txt", "wait 1\njump");
  const struct {
    std::vector<std::string> options;
    bool succeeds;
    const char* says;
  } kCases[] = {
      {{"--version"}, true, "Vennport 0."},
      {{"--help"}, true, "--screenshot"},
      {{"--check"},
       true,
       "Checked 2 scenes, 0 templates, 0 materials, 0 sounds, 0 models and the shaders: no problem "
       "found."},
      {{"--sideways"}, false, "--sideways"},
      {{"--headless", "--frames", "-1"}, false, "--frames"},
      {{"--headless", "--frames", "3", "--seed", "7", "--scene", "Start"}, true, ""},
      {{"--headless", "--frames", "3", "--scene", "Elsewhere"}, true, ""},
      {{"--headless", "--scene", "Nowhere"}, false, "no scene \"Nowhere\""},
      {{"--headless", "--script", "good.txt"}, true, "Stage: Done (at 0.5 s)"},
      {{"--headless", "--script", "good.txt", "--frames", "5"}, false, "ended before the script"},
      {{"--headless", "--script", "good.txt", "--flat"}, false, "the value is 0"},
      {{"--headless", "--script", "wrong.txt"}, false, "wrong.txt:2"},
      {{"--headless", "--script", "allowed.txt"}, false, "allowed.txt:3"},
      {{"--headless", "--script", "broken.txt"}, false, "broken.txt:2: expected a step"},
      {{"--headless", "--script", "missing.txt"}, false, "Cannot read the script"},
      {{"--headless", "--frames", "1", "--screenshot", "no/such.png"}, false, "no/such.png"},
      {{"--flat"}, false, "no display"},
  };
  for (const auto& [options, succeeds, says] : kCases) {
    ChildProcess program = Start(options);
    const int exitCode = program.Wait();
    SCOPED_TRACE(testing::PrintToString(options) + "\n" + program.GetOutput());
    // A failing run must give a positive code; another nonzero value does not pass.
    EXPECT_TRUE(succeeds ? exitCode == 0 : exitCode > 0);
    EXPECT_NE(program.GetOutput().find(says), std::string::npos);
  }
  EXPECT_TRUE(fs::exists("data/vennport/Player.log"));
}

TEST_F(ProgramTest, RefusesToStartInALevelWhoseContentIsBroken) {
  Write("content/Broken.json", R"({"objects": [{"name": "Lamp", "components": {"Lantern": {}}}]})");
  // The first run is not headless and has no display, yet it must report the broken content. The
  // second names the scene with its extension, and the message must still say Broken.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--scene", "Broken"}, {"--headless", "--scene", "Broken.json"}}) {
    ChildProcess program = Start(options);
    EXPECT_EQ(program.Wait(), 1);
    const std::string output = program.GetOutput();
    EXPECT_NE(output.find("Broken.json: Lamp: Lantern: there is no component class"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("Cannot start in Broken: its content is broken"), std::string::npos)
        << output;
  }
}

TEST_F(ProgramTest, TheCheckCompilesTheShadersAndNamesTheLineOfAnError) {
  fs::create_directories("content/shaders/common");
  Write("content/shaders/common/tint.inc", "vec4 Tint() { return vec4(1.0); }\n");
  const char* const kShader = R"(#include "shaders/common/tint.inc"
#ifdef VERTEX
void main() { gl_Position = vec4(0.0); }
#else
out vec4 color;
void main() { color = Tint() }
#endif
)";
  Write("content/shaders/flat.glsl", kShader);
  ChildProcess check = Start({"--check"});
  EXPECT_EQ(check.Wait(), 1);
  EXPECT_NE(check.GetOutput().find("shaders/flat.glsl: the shader does not compile: "
                                   "shaders/flat.glsl:6: error: syntax error"),
            std::string::npos)
      << check.GetOutput();

  Write("content/shaders/flat.glsl",
        std::string(kShader).replace(std::string(kShader).find("Tint() }"), 8, "Tint(); }"));
  Write("content/shaders/common/tint.inc", "vec4 Tint() { return vec4(1.0) }\n");
  ChildProcess second = Start({"--check"});
  EXPECT_EQ(second.Wait(), 1);
  EXPECT_NE(second.GetOutput().find("shaders/common/tint.inc:1: error"), std::string::npos)
      << second.GetOutput();
}

TEST_F(ProgramTest, RefusesADataFolderThatIsALink) {
  fs::create_directory("data");
  // The link's target is relative to data, so it leads to the test's content folder; a log found
  // there would mean that the program wrote through the link.
  fs::create_directory_symlink("../content", "data/vennport");
  EXPECT_EQ(Start({"--headless", "--frames", "1"}).Wait(), 1);
  EXPECT_FALSE(fs::exists("content/Player.log"));
}

TEST_F(ProgramTest, PlaysWithoutSavingWhereTheDataFolderCannotBeMade) {
  fs::create_directory("data");
  // Root may write anywhere, but not into an immutable folder.
  if (ChildProcess({"chattr", "+i", "data"}).Wait() != 0) GTEST_SKIP() << "chattr is refused here";
  ChildProcess program = Start({"--headless", "--frames", "3", "--scene", "Start"});
  const int exitCode = program.Wait();
  // The flag comes off before the checks, since an immutable folder could not be cleaned up
  // afterwards.
  ChildProcess({"chattr", "-i", "data"}).Wait();
  EXPECT_EQ(exitCode, 0) << program.GetOutput();
  EXPECT_NE(program.GetOutput().find("Cannot make the data folder"), std::string::npos);
  EXPECT_NE(program.GetOutput().find("The game plays, and saves nothing"), std::string::npos);
  EXPECT_TRUE(fs::is_empty("data"));
}

TEST_F(ProgramTest, AStopSignalSavesThePlayTimeAndWhatChangedLast) {
  const fs::path program = fs::read_symlink("/proc/self/exe").replace_filename("vennport");
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    // An old save would end the wait below at once, before this run had written its own.
    fs::remove_all("data");
    // Start is not used, because it would pass the fixture's content, which has no such level.
    ChildProcess game({program, "--headless", "--data", "data", "--scene", "scenes/SCN_Plaza"});
    // The level's arrival saves the slot table once; the play time since then is left unsaved.
    while (!fs::exists("data/vennport/slot-1/Main_save.vp")) std::this_thread::yield();
    // Long enough for the unsaved play time to pass the one second that is checked below.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    game.Signal(signal);
    EXPECT_EQ(game.Wait(), 0) << game.GetOutput();
    const std::string global = Read("data/vennport/slot-1/Main_save.vp");
    const size_t at = global.find(R"("TotalPlaytime":)");
    ASSERT_NE(at, std::string::npos) << global;
    // The key with its quotes and colon is 16 characters long, so the number begins at 16 past its
    // start. Two seconds are about 20,000,000 ticks, well over the limit.
    EXPECT_GT(std::stoll(global.substr(at + 16)), 10'000'000) << "over a second, in 100 ns ticks";
  }
}

TEST_F(ProgramTest, TheBenchmarksReportInJsonThatParses) {
  const fs::path bench = fs::read_symlink("/proc/self/exe").replace_filename("vennport_bench");
  // Standard error, where the game's log goes, is left out.
  ChildProcess run({"sh", "-c",
                    fmt::format("'{}' --benchmark_filter=Game/Frame --benchmark_format=json "
                                "--benchmark_min_time=0.01 2>/dev/null",
                                bench.string())});
  ASSERT_EQ(run.Wait(), 0);
  const Json report = Json::Parse(run.GetOutput());
  ASSERT_NE(report.Find("benchmarks"), nullptr);
  // Asserted, not just expected, because the next statement reads the first entry.
  ASSERT_FALSE(report.Find("benchmarks")->AsList().empty());
  EXPECT_TRUE(
      report.Find("benchmarks")->AsList()[0].Find("name")->AsText().starts_with("Game/Frame"));
}

TEST_F(ProgramTest, AScriptGivesTheSamePictureTwice) {
  Write("look.txt", "screenshot before.png\nhead facing -40 30 10 over 0.2");
  for (const char* file : {"first.png", "second.png"}) {
    ASSERT_EQ(Start({"--headless", "--script", "look.txt", "--screenshot", file}).Wait(), 0);
  }
  // Checking the PNG signature first keeps two missing or empty files from passing as the same
  // picture. The comparison below is of every byte, wrapped in EXPECT_TRUE so that a failure does
  // not print the binary data.
  EXPECT_TRUE(Read("first.png").starts_with("\x89PNG"));
  EXPECT_TRUE(Read("first.png") == Read("second.png"));
}

TEST_F(ProgramTest, WithoutARuntimeItOpensAWindowThatClosesCleanly) {
  const VirtualDisplay display;
  // No signal has the number 0, so the close button can share one list with SIGINT and SIGTERM.
  constexpr int kCloseButton = 0;
  for (int way : {kCloseButton, SIGINT, SIGTERM}) {
    ChildProcess program = Start({});
    // Waiting for the window also makes sure that the program is up before it is told to close.
    const ::Window window = FindGameWindow();
    way == kCloseButton ? ClickCloseButton(window) : program.Signal(way);
    EXPECT_EQ(program.Wait(), 0) << way << program.GetOutput();
    EXPECT_NE(program.GetOutput().find("flat-screen mode, as there is no headset to use: "
                                       "xrEnumerateInstanceExtensionProperties failed with "
                                       "XR_ERROR_RUNTIME_UNAVAILABLE"),
              std::string::npos)
        << program.GetOutput();
  }
}

}  // namespace
}  // namespace vp
