#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/script/script_steps.h"
#include "engine/scene/routine.h"

namespace vp {

/// Plays the game from a list of steps, through the simulated headset and the input feeds.
/// docs/scripts.md has the language. Its frames must each be `Time::kSimulatedFrame` long.
class InputScript {
 public:
  /// Both throw, naming the line, when a step is malformed. `name` stands in error lines.
  static InputScript Parse(std::string_view text, std::string name = "script");
  static InputScript Load(const std::string& file);

  /// Call it before each frame: takes all steps up to one that needs a frame. False once the script
  /// has ended. A step that fails is logged as an error, and ends it.
  bool Advance();
  /// Runs frames until the script has ended. True when no step failed.
  bool PlayToEnd();

  bool HasFailed() const { return hasFailed; }
  /// The file, line and text of the step under way, or of the last one.
  std::string DescribeCurrentStep() const;

 private:
  /// A `while` and its `end` name each other as partners.
  enum class Flow { Step, While, End };

  struct Step {
    int line = 0;
    std::string text;
    bool runsAlongside = false;  // the next step does not wait for it
    Routine routine;
    std::string space;  // the object that its poses lie within
    Flow flow = Flow::Step;
    size_t partner = 0;
    std::function<ScriptSteps::Finding()> test;  // a while's condition
    int timeoutFrames = 0;
    int firstRoundFrame = 0;
    bool isAnotherRound = false;  // its end has just sent the script back to it
  };

  /// False once the step has ended.
  bool Continue(Step& step);
  /// Makes the steps of a loop's round new, since a routine plays only once.
  void RenewRound(const Step& end);
  /// Whether a while's steps run once more; fails the script when they still would past its time.
  bool BeginsRound(Step& step);
  std::string Describe(const Step& step) const;

  std::string name;
  std::vector<Step> steps;
  size_t current = 0;
  std::vector<size_t> alongside;  // earlier steps that are still under way
  int frames = 0;                 // that have begun since the script started
  bool hasFailed = false;
};

}  // namespace vp
