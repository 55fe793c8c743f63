/*
 * Turns the text of a script into a list of steps and plays them frame by frame. Parse reads the
 * whole text first, so a bad line fails before a step is played; a step keeps its routine and also
 * its text, from which the routine is made again for another round of a loop. Advance goes on with
 * the steps that run alongside, then with those in order until one needs another frame. A while
 * and its end point to each other by index, and hasFailed, once set, stops the playing.
 */
#include "engine/input/script/input_script.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/log_tolerance.h"
#include "engine/input/script/script_judge.h"
#include "engine/input/script/script_steps.h"
#include "engine/render/graphics.h"
#include "engine/scene/application.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"

namespace vp {
namespace {

using namespace ScriptSteps;

constexpr float kDefaultLoopTimeout = 30.0f;  // seconds

Routine ParseStage(ScriptLine& line) {
  return Do([stage = line.TakeRest("the name of the stage")] {
    Log::Info("Stage: {} (at {:.1f} s)", stage, Time::UnscaledNow());
  });
}

Routine ParseFocus(ScriptLine& line) {
  const bool hasFocus = line.Accept("on");
  if (!hasFocus && !line.Accept("off")) line.FailExpecting("on or off");
  return Do([hasFocus] { Application::SetFocus(hasFocus); });
}

Routine ParseAllow(ScriptLine& line) {
  // For a while, until its chapter is mended, a script may do what a person at a desk could not.
  if (line.Accept("unnamed")) {
    if (!line.Accept("keys")) line.FailExpecting("keys");
    return Do([] { ScriptJudge::Exempt(ScriptJudge::Rule::NamedKeys); });
  }
  if (line.Accept("unseen")) {
    if (!line.Accept("aims")) line.FailExpecting("aims");
    return Do([] { ScriptJudge::Exempt(ScriptJudge::Rule::SeenAims); });
  }
  if (!line.Accept("error")) line.FailExpecting("error, unnamed keys or unseen aims");
  return Do([text = line.TakeRest("the text of the error line")] { Log::Tolerate(text); });
}

Routine ParseScreenshot(ScriptLine& line) {
  return Do([file = line.TakeWord("a file name")] { Graphics::WriteScreenshot(file); });
}

Routine ParseStep(ScriptLine& line, const std::string& space) {
  if (line.Accept("head")) return ParseMove(line, TrackedPart::Head, space);
  if (line.Accept("left")) return ParseMove(line, TrackedPart::LeftHand, space);
  if (line.Accept("right")) return ParseMove(line, TrackedPart::RightHand, space);
  if (line.Accept("press")) return ParsePress(line, true);
  if (line.Accept("release")) return ParsePress(line, false);
  if (line.Accept("tap")) return ParseTap(line);
  if (line.Accept("set")) return ParseSet(line);
  if (line.Accept("mouse")) return ParseMouse(line);
  if (line.Accept("connect")) return ParseConnect(line, true);
  if (line.Accept("disconnect")) return ParseConnect(line, false);
  if (line.Accept("focus")) return ParseFocus(line);
  if (line.Accept("wait")) return WaitFrames(line.TakeDuration());
  if (line.Accept("until")) return ParseUntil(line);
  if (line.Accept("expect")) return ParseExpect(line);
  if (line.Accept("stage")) return ParseStage(line);
  if (line.Accept("screenshot")) return ParseScreenshot(line);
  if (line.Accept("allow")) return ParseAllow(line);
  if (line.Accept("nearest")) return ParseNearest(line);
  line.FailExpecting("a step");
}

// Needs a character that is not blank, or the search finds no start. The carriage return of a
// Windows line ending goes too: "\ttap key A \r" becomes "tap key A".
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string name) {
  InputScript script;
  script.name = std::move(name);
  // Stays in force from line to line, and each plain step keeps a copy for its renewal. Empty
  // means the camera's.
  std::string space;
  std::vector<size_t> openLoops;  // the whiles that wait for their end
  std::istringstream lines{std::string(text)};
  std::string lineText;
  for (int number = 1; std::getline(lines, lineText); ++number) {
    try {
      ScriptLine line(lineText);
      if (line.Accept("space")) {
        space = line.Accept("camera") ? "" : TakeObjectName(line);
      } else if (line.Accept("while")) {
        Step loop{number, Trim(lineText)};
        loop.flow = Flow::While;
        loop.test = ParseCondition(line);
        loop.timeoutFrames = line.Accept("within")
                                 ? line.TakeDuration()
                                 : Math::RoundToInt(kDefaultLoopTimeout / Time::kSimulatedFrame);
        openLoops.push_back(script.steps.size());
        script.steps.push_back(std::move(loop));
      } else if (line.Accept("end")) {
        if (openLoops.empty()) Fail("an end needs a while before it");
        Step end{number, Trim(lineText)};
        end.flow = Flow::End;
        // With the while at index 2 and its end at 5, the while gets partner 5 and the end partner
        // 2.
        end.partner = openLoops.back();
        script.steps[openLoops.back()].partner = script.steps.size();
        openLoops.pop_back();
        script.steps.push_back(std::move(end));
      } else if (!line.IsAtEnd()) {
        // Taken before the step is parsed, or a step that reads the rest of the line, as "stage"
        // does, would swallow the mark.
        const bool runsAlongside = line.AcceptLast("&");
        script.steps.push_back(
            {number, Trim(lineText), runsAlongside, ParseStep(line, space), space});
      }
      if (!line.IsAtEnd()) line.FailExpecting("the end of the line");
    } catch (const Error& error) {
      Fail("{}:{}: {}", script.name, number, error.what());
    }
  }
  if (!openLoops.empty()) {
    Fail("{}:{}: this while has no end", script.name, script.steps[openLoops.back()].line);
  }
  return script;
}

InputScript InputScript::Load(const std::string& file) {
  std::ifstream stream(file);
  // On some platforms a directory opens as a stream, so it is ruled out by its own test.
  if (!stream || std::filesystem::is_directory(file)) Fail("Cannot read the script {}", file);
  std::ostringstream text;
  text << stream.rdbuf();
  return Parse(text.str(), file);
}

// True asks the caller to run a frame and call again; false means that the script has ended or
// failed.
bool InputScript::Advance() {
  if (frames == 0) {
    ReckonNearestFromCamera();
    ScriptJudge::ResetExemptions();
  }
  ++frames;
  // These go first, so that a step put alongside in the loop below is not stepped a second time in
  // the same frame.
  std::erase_if(alongside, [this](size_t index) { return !Continue(steps[index]); });
  for (; !hasFailed && current < steps.size(); ++current) {
    Step& step = steps[current];
    if (step.flow == Flow::End) {
      // Back to the while, which asks again in the next frame, so a round takes a frame at least.
      RenewRound(step);
      current = step.partner;
      steps[current].isAnotherRound = true;
      return true;
    }
    if (step.flow == Flow::While) {
      // When no round begins, current moves to the end, and the loop's own increment carries it
      // past.
      if (!BeginsRound(step)) current = step.partner;
      continue;
    }
    // A step that finishes without waiting lets the next one begin in the same frame.
    if (!Continue(steps[current])) continue;
    if (!steps[current].runsAlongside) return true;
    alongside.push_back(current);
  }
  return !hasFailed && !alongside.empty();
}

bool InputScript::PlayToEnd() {
  while (Advance()) Frame::Run(Time::kSimulatedFrame);
  return !hasFailed;
}

bool InputScript::Continue(Step& step) {
  if (hasFailed) return false;
  try {
    return step.routine.Step();
  } catch (const std::exception& error) {
    Log::Error("{}: {}", Describe(step), error.what());
    hasFailed = true;
    return false;
  }
}

// A routine that has run to its end cannot be started again, so each step between the while and
// its end is parsed anew. Inner whiles and ends are passed over, having no routine to renew, but
// the steps within them are renewed too.
void InputScript::RenewRound(const Step& end) {
  for (size_t index = end.partner + 1; index < current; ++index) {
    Step& step = steps[index];
    if (step.flow != Flow::Step) continue;
    ScriptLine line(step.text);
    line.AcceptLast("&");
    step.routine = ParseStep(line, step.space);
  }
}

// Asks the test before the time, so a loop whose test no longer holds ends without an error
// however late. The time runs over all rounds from the first: with a timeout of 10 frames begun at
// frame 5, frame 15 is still allowed and 16 fails.
bool InputScript::BeginsRound(Step& step) {
  if (!step.isAnotherRound) step.firstRoundFrame = frames;
  // Cleared so that an inner loop reached again in an outer round counts its time afresh.
  step.isAnotherRound = false;
  const Finding finding = step.test();
  if (!finding.holds) return false;
  const int elapsed = frames - step.firstRoundFrame;
  if (elapsed > step.timeoutFrames) {
    Log::Error("{}: still holds after {:.4g} s: {}", Describe(step),
               elapsed * Time::kSimulatedFrame, finding.actual);
    hasFailed = true;
    return false;
  }
  return true;
}

std::string InputScript::DescribeCurrentStep() const {
  // After the last step current equals the number of steps, so it is held to the last one.
  return steps.empty() ? name : Describe(steps[std::min(current, steps.size() - 1)]);
}

std::string InputScript::Describe(const Step& step) const {
  return fmt::format("{}:{}: {}", name, step.line, step.text);
}

}  // namespace vp
