/*
 * Keeps a log of what happens in and around the mech and shows it as one text above a prompt. Game
 * events arrive through the handlers that Subscribe hooks up; these word a message and pass it to
 * LogOutputMessage, which splits it into screen lines and stores them in a ring buffer. AfterFrame
 * then writes the whole buffer to the text, at most once a frame however many messages came in.
 * WhenWoken has to size the buffer before the first message. Apart from the events, EveryFrame
 * logs a musing at random intervals.
 */
#include "game/mech/display/roro_cli_output_screen.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/core/text/text_helpers.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/larvae/arena/larvae_arena_metadata.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/invasion/interior_larvae_brain.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/emotions/npc_emotion_manager.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/grabbing/grabber.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/tools/scrunch/hook_target.h"

namespace vp {
namespace {

using Self = RoroCliOutputScreen;

constexpr std::string_view kPrompt = "C:/ROROOS/Vudav> _";
constexpr std::string_view kGap = "   ";

// Boot prints these in this order, for the roommates that are aboard at that moment.
constexpr std::pair<NpcIdentity, std::string_view> kRoommateAccounts[] = {
    {NpcIdentity::Diravadi, R"(Found user AvocadoDip (Alias "Rezovudov"). Privileges: none)"},
    {NpcIdentity::Vuzi, R"(Found user TwoFacedWeed (Alias "Vuzi"). Privileges: none)"},
    {NpcIdentity::Zodida, R"(Found user VapidDemagogue (Alias "Zodida"). Privileges: none)"},
};

// Without a coordinator nobody counts as aboard. With one, it has to know each roommate in the
// table above, since the result of GetRoommate is used directly.
bool IsAboard(NpcIdentity roommate) {
  const Ref<RoommateCoordinator> coordinator = VPGlobals::GetMech()->roommateCoordinator;
  return coordinator && coordinator->GetRoommate(roommate)->GetSceneObject()->IsActiveInHierarchy();
}

// A null object is no room prop, so the hand events can pass on whatever they get.
bool IsRoomProp(Ref<VPObject> object) {
  return object && MechRoomPropManager::propsToManagers.contains(object);
}

}  // namespace

// A lambda and not a member pointer, because LogOutputMessage has two overloads; this picks the
// one for a single message.
VP_DESCRIBE(RoroCliOutputScreen, Component) {
  VP_FIELDS(textMesh, maxNumLines);
  VP_OPERATION_AS("LogOutputMessage",
                  [](Self& screen, std::string message) { screen.LogOutputMessage(message); });
}

void RoroCliOutputScreen::WhenWoken() {
  // Each line with room for a long message from the start: logging in a fight then takes
  // nothing from the heap.
  constexpr size_t kLineRoom = 96;
  // At least one line, even if maxNumLines is 0 or less: TakeNextLine indexes the buffer and
  // divides by its size.
  outputBuffer.resize(Math::Max(maxNumLines, 1));
  for (std::string& line : outputBuffer) line.reserve(kLineRoom);
  musing.reserve(kLineRoom);
  // The screen shows every line and the prompt as one text.
  const size_t screenRoom = outputBuffer.size() * (kLineRoom + 1) + 2 + kPrompt.size();
  // With 15 lines that is 15 times 97, plus 2 line breaks and the 18 characters of the prompt,
  // 1475 in all. The 1 added to kLineRoom is for the break after each line.
  sBuilder.reserve(screenRoom);
  textMesh->ReserveText(screenRoom);
}

void RoroCliOutputScreen::WhenStarted() {
  Subscribe();
  ScheduleMusing();
  Boot();
}

// The AI, the mech and the player must exist by now. Locomotion, throttle, roommates, stage and
// larvae may be absent; they are then skipped, and their messages never appear.
void RoroCliOutputScreen::Subscribe() {
  Duzu9000& ai = *Duzu9000::i;
  ai.OnDamageTaken.Add(*this, &Self::OnDamageTaken);
  ai.OnBeginHealthRecharge.Add(*this, &Self::OnBeginHealthRecharge);
  ai.OnHealthFullyRecharged.Add(*this, &Self::OnHealthFullyRecharged);

  VPMech& mech = *VPGlobals::GetMech();
  if (mech.locomotion) {
    mech.locomotion->onJump.Add(*this, &Self::OnJump);
    mech.locomotion->onLandedEvent.Add(*this, &Self::OnLanded);
  }
  if (mech.controlCenter && mech.controlCenter->Throttle) {
    mech.controlCenter->Throttle->OnBoostStateChange.Add(*this, &Self::OnBoostChanged);
  }

  if (mech.roommateCoordinator) {
    for (Ref<RoommateBrain> brain : mech.roommateCoordinator->roommates) {
      const Ref<VPNpc> npc = brain->npc;
      // The lambda keeps the NPC, because OnRoommateEmotion needs an identity and the event's own
      // arguments are not used for that.
      npc->emotionManager->onNewEmotion.Add(
          *this, [this, npc](NpcEmotionManager&, NpcEmotion emotion, float /*duration*/) {
            OnRoommateEmotion(npc->identity, emotion);
          });
    }
  }

  VPPlayer& player = *VPGlobals::GetPlayer();
  player.OnAnyDataHandGrab.Add(*this, &Self::OnDataHandGrab);
  player.OnAnyDataHandRelease.Add(*this, &Self::OnDataHandRelease);
  VPDialogueSource::onAnyNpcSpeak.Add(*this, &Self::OnAnyNpcSpeak);

  HookTargetObjBehavior::OnScrunchBeginEvent.Add(*this, &Self::OnScrunchBegin);
  if (const Ref<VPStageManager> stage = VPStageManager::Find()) {
    stage->OnSequenceStarted.Add(*this, &Self::OnSequenceStarted);
    stage->OnSequenceFinished.Add(*this, &Self::OnSequenceFinished);
    InteriorSequenceScheduler& scheduler = stage->GetInteriorSequenceScheduler();
    scheduler.OnInteriorSequenceStarted.Add(*this, &Self::OnInteriorSequenceStarted);
    scheduler.OnInteriorSequenceEnded.Add(*this, &Self::OnInteriorSequenceEnded);
    scheduler.OnInteriorSequenceCanBeStarted.Add(*this, &Self::OnInteriorSequenceCanBeStarted);
    scheduler.OnInteriorSequenceCanNoLongerBeStarted.Add(
        *this, &Self::OnInteriorSequenceCanNoLongerBeStarted);
  }
  const Ref<LarvaeManager> larvae = LarvaeManager::I();
  // This leaves the whole method, so a subscription that does not depend on the invasion manager
  // has to go above it.
  if (!larvae || !larvae->invasionManager) return;
  const Ref<LarvaeInvasionManager> invasion = larvae->invasionManager;
  // The invader count is read when the event fires, so the message shows the number at that moment
  // and not the one at subscription.
  invasion->onLarvaeInvades.Add(
      *this, [this, invasion](InteriorLarvaeBrain& invader, EnemyLarvaeBrain* /*cause*/) {
        OnLarvaeInvades(invader.body->arenaStats.GetStatSum(), invasion->NumInvaderLarvae());
      });
  invasion->onInvaderKilled.Add(*this, [this](int /*remaining*/) { OnInvaderKilled(); });
  invasion->onStartLockDown.Add(*this, &Self::OnStartLockDown);
  invasion->onEndLockDown.Add(*this, &Self::OnEndLockDown);
}

void RoroCliOutputScreen::Boot() {
  LogOutputMessage({"Initializing Roro OS version 9.03.2x17....", "...",
                    R"(Found user ZEdovUrevazi471 (Alias "Vudav"). Privileges: Admin)",
                    R"(Found user UnrulyRaccoon (Alias "Drip."). Privileges: Pilot)"});
  for (const auto& [roommate, account] : kRoommateAccounts) {
    if (IsAboard(roommate)) LogOutputMessage(account);
  }
  // Blank rows are sent as spaces, here and through kGap, because LogOutputMessage stores no line
  // for an empty message.
  LogOutputMessage({"...", "...", "...", "Welcome to Roro OS! Let's work hard together :)", " "});
}

void RoroCliOutputScreen::ScheduleMusing() {
  nextPhilosophizeTs = VPTimeInfo::Now() + Random::Range(60.0f, 150.0f);
}

// The next musing is scheduled before the larvae data is looked up, so a round without that data
// is dropped and tried again 60 to 150 s later, not in the next frame.
void RoroCliOutputScreen::EveryFrame() {
  if (VPTimeInfo::Now() <= nextPhilosophizeTs) return;
  ScheduleMusing();
  const Ref<LarvaeManager> larvae = LarvaeManager::I();
  if (larvae && larvae->arenaMetadata) Philosophize(larvae->arenaMetadata->larvaeNameSuffixPool);
}

void RoroCliOutputScreen::Philosophize(std::span<const std::string> subjects) {
  // An empty pool has no element to draw, so the round passes in silence.
  if (subjects.empty()) return;
  const char* opening = Random::Value() < 0.75f
                            ? "Considering new belief that we live in a world of: "
                            : "Awakening from a beautiful dream about ";
  // Reuses the storage of the member. LogOutputMessage copies the text into the buffer, so the
  // next musing may overwrite it.
  musing.assign(opening).append(subjects[Random::Index(subjects.size())]);
  LogOutputMessage(musing);
}

// Borrows the text component to measure the message. A single line is stored as it came; a message
// wrapped into three becomes three entries, the second and third indented by two spaces. If there
// are more lines than the buffer holds, the last ones win, as the ring wraps over the first.
void RoroCliOutputScreen::LogOutputMessage(std::string_view message) {
  textMesh->SetText(message);  // only to learn where it breaks; the frame's end replaces it
  // Set even for an empty message, because the borrowed text has to be replaced by the log in that
  // case too.
  hasNewBufferContent = true;
  const int lines = message.empty() ? 0 : textMesh->GetLineCount();
  if (lines == 1) {
    TakeNextLine() = message;
    return;
  }
  for (int line = 0; line < lines; ++line) {
    TakeNextLine().assign(line == 0 ? "" : "  ").append(textMesh->GetLineText(line));
  }
}

void RoroCliOutputScreen::LogOutputMessage(std::initializer_list<std::string_view> messages) {
  for (std::string_view message : messages) LogOutputMessage(message);
}

// Hands out the oldest entry and moves on, from index 14 back to 0 with 15 lines. The entry still
// holds its old text, so the caller must overwrite it.
std::string& RoroCliOutputScreen::TakeNextLine() {
  std::string& line = outputBuffer.at(nextWriteIdx);
  nextWriteIdx = (nextWriteIdx + 1) % std::ssize(outputBuffer);
  return line;
}

void RoroCliOutputScreen::AfterFrame() {
  if (!std::exchange(hasNewBufferContent, false)) return;
  sBuilder.clear();
  // Starts at the oldest entry: with 4 lines and nextWriteIdx at 1 the order is 1, 2, 3, 0.
  // Entries not yet written are empty but still add their line break, so the prompt follows the
  // same number of entries from the start.
  for (size_t age = 0; age < outputBuffer.size(); ++age) {
    sBuilder.append(outputBuffer[(age + nextWriteIdx) % outputBuffer.size()]).append("\n");
  }
  textMesh->SetText(sBuilder.append("\n\n").append(kPrompt));
}

void RoroCliOutputScreen::OnDamageTaken(float healthLoss, float /*shieldLoss*/) {
  // Formatted on the stack: in a fight, hits come several times a second.
  fmt::memory_buffer impact;
  fmt::memory_buffer integrity;
  // This format keeps up to seven significant digits and drops trailing zeros, so 12.5 stays 12.5
  // and 12.0 prints as 12.
  fmt::format_to(std::back_inserter(impact), "RECEIVED DAMAGE IMPACT OF {:.7g} to HULL",
                 healthLoss);
  fmt::format_to(std::back_inserter(integrity), " - Remaining integrity: {:.7g}",
                 Duzu9000::i->GetHealth());
  // The views point into the two local buffers, which live long enough because the lines are
  // copied before the call returns.
  LogOutputMessage({std::string_view(impact.data(), impact.size()),
                    std::string_view(integrity.data(), integrity.size()),
                    " - OUCH!! WHOOPS!! YIKES!!"});
}

void RoroCliOutputScreen::OnBeginHealthRecharge() {
  LogOutputMessage({"INITIATING HULL REPAIR PROCESS.", " - Seeking mercy in a fallen world"});
}

void RoroCliOutputScreen::OnHealthFullyRecharged() {
  LogOutputMessage("HULL INTEGRITY FULLY RESTORED. Aha! Whew! All fixed up!");
}

void RoroCliOutputScreen::OnLarvaeInvades(int fitness, int numInvaders) {
  // Formatted on the stack, as the hits are.
  fmt::memory_buffer counts;
  fmt::format_to(std::back_inserter(counts), " - Fitness Quotient: {0}. New Stowaway Count: {1}",
                 fitness, numInvaders);
  LogOutputMessage({"ALERT - LARVAE INFESTATION - ALERT - LARVAE INFESTATION",
                    std::string_view(counts.data(), counts.size()),
                    " - Analyzing favorite food of our new roommate...",
                    " - Favorite food analysis complete. Favorite food is: YOU"});
}

void RoroCliOutputScreen::OnInvaderKilled() {
  LogOutputMessage("Invader Larvae Dispatched!");
  // One draw decides for all branches, so exactly one remark follows: 0.2 gives the first, 0.5 the
  // second and 0.9 the third.
  const float mood = Random::Value();
  if (mood < 0.333f) {
    LogOutputMessage(" - Bye! Goodbye!! Don't let the door hit you on the way out!!!");
  } else if (mood < 0.6666f) {
    LogOutputMessage(" - To kill and be killed is the reality of living in a fallen world");
  } else {
    LogOutputMessage(" - We forgive you, and ask for your forgiveness");
  }
}

void RoroCliOutputScreen::OnStartLockDown() {
  // One long message, so that the screen decides where it breaks and the later lines get their
  // indent.
  constexpr std::string_view kMetaphor =
      " - Imagine me as a cat. Imagine that the cat has worms. This metaphor will help you "
      "understand your real-life situation.";
  LogOutputMessage({kGap, kGap, "======= LARVAE LOCKDOWN ======= LARVAE LOCKDOWN =======",
                    " - Critical mass of external invaders.", kMetaphor,
                    " - LOCKING ALL CONTROLS until invaders are dispatched.",
                    " - Please use provided deworming tools.", kGap});
}

void RoroCliOutputScreen::OnEndLockDown() {
  LogOutputMessage(
      {kGap, kGap, "====== Larvae Lockdown ended!!! Phew! Great job! ======",
       " - Your Larvae levels are below the Vennport Health & Safety Committee's recommended limit",
       " - Restoring access to controls.",
       " - Get out there and show the world what you have to offer!", kGap});
}

void RoroCliOutputScreen::OnJump(float intensity) {
  // Three decimals, padded with zeros: 0.5 prints as 0.500.
  LogOutputMessage(fmt::format("JUMP THROTTLE ACTIVATION, intensity {:.3f}", intensity));
}

void RoroCliOutputScreen::OnLanded() { LogOutputMessage("Foot status: newly grounded"); }

void RoroCliOutputScreen::OnBoostChanged(bool isBoosting) {
  LogOutputMessage(isBoosting ? "BOOST ACTIVATED: Hold on!! Drive Safe!! Have fun!!"
                              : "DONE BOOSTING: returning to a responsible way of life");
}

void RoroCliOutputScreen::OnScrunchBegin(Vec3 endPosition) {
  LogOutputMessage("BEGINNING SCRUNCH to " + ZoExtensions::ToStringPrecise(endPosition, 3));
}

// The event covers speech by any NPC, so lines not spoken as Roro are dropped here, along with a
// null line or one without data.
void RoroCliOutputScreen::OnAnyNpcSpeak(DialogueInstancePtr line) {
  const Ref<VPDialogueData> data = line ? line->data : nullptr;
  if (!data || !data->speakingAsRoro) return;
  LogOutputMessage(fmt::format("EXTERIOR RORO SPEAKERS accessed by: {0}", data->character));
}

// A roommate's first emotion is inserted and logged. After that, exchange stores the new one while
// comparing it with the old, so A, A, B logs the first and the third.
void RoroCliOutputScreen::OnRoommateEmotion(NpcIdentity roommate, NpcEmotion emotion) {
  const auto [last, isFirst] = lastEmotionPerNpc.try_emplace(roommate, emotion);
  if (!isFirst && std::exchange(last->second, emotion) == emotion) return;
  LogOutputMessage(
      fmt::format("COLLECTIVE SENTIMENT CHANGE DETECTED: {0} appears {1}", roommate, emotion));
}

// Only objects listed with a room prop manager are reported; whatever else the hands pick up stays
// out of the log.
void RoroCliOutputScreen::OnDataHandGrab(IGrabber& hand, Ref<VPObject> object) {
  if (!IsRoomProp(object)) return;
  LogOutputMessage(fmt::format(
      "User 'Unruly Raccoon' initiated illegal grab on property of user 'VUDAV' with {0} hand",
      hand.GetHandSide()));
}

// Applies the same test as the grab, but at the time of release, so a prop has to be listed still
// for its release to show.
void RoroCliOutputScreen::OnDataHandRelease(IGrabber& hand, Ref<VPObject> object) {
  if (!IsRoomProp(object)) return;
  LogOutputMessage(
      fmt::format("User 'Unruly Raccoon' released grab on property of user 'VUDAV' with {0} hand",
                  hand.GetHandSide()));
}

// The event brings no details along, so the line is the same for whichever sequence began.
void RoroCliOutputScreen::OnSequenceStarted() { LogOutputMessage("ALERT - LOW SUPPLY (BEANS)"); }

void RoroCliOutputScreen::OnSequenceFinished() {
  LogOutputMessage("STATUS - SUPPLY OF ITEM (BEANS) REPLENISHED");
}

void RoroCliOutputScreen::OnInteriorSequenceStarted() {
  LogOutputMessage("STATUS - INTERIOR ANOMALY DETECTED");
}

void RoroCliOutputScreen::OnInteriorSequenceEnded() {
  LogOutputMessage("STATUS - INTERIOR ANOMALY NO LONGER DETECTED");
}

// Tells only that an interior sequence could start now; the start itself is logged by
// OnInteriorSequenceStarted.
void RoroCliOutputScreen::OnInteriorSequenceCanBeStarted() {
  LogOutputMessage("STATUS - AVAILABLE");
}

void RoroCliOutputScreen::OnInteriorSequenceCanNoLongerBeStarted() {
  LogOutputMessage("STATUS - BUSY");
}

}  // namespace vp
