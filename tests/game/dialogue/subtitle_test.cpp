/*
 * Follows subtitles from a spoken line to the words on screen. Most display tests play a line on a
 * speaker or add one straight to the display, let time run and compare the texts then shown, or
 * where the arrow to the speaker stands. Others build the database that finds subtitles by clip
 * name, first from a few made-up clips and then from the bundled content, where each dialogue line
 * must have an entry. The desk tests keep the rig's own timings and project the text into the
 * window.
 */
#include <map>

#include "dialogue_test.h"
#include "engine/content/content.h"
#include "engine/content/json.h"
#include "engine/content/reflection.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/dialogue/subtitles/subtitle_display_controller.h"
#include "game/dialogue/subtitles/subtitle_runner.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/menus/settings/settings_manager.h"

namespace vp {
namespace {

using Vennport::Menus::VPPauseMenuController;
using Vennport::Settings::SettingsManager;
using Texts = std::vector<std::string>;

class SubtitleTest : public DialogueTest {
 protected:
  // The lives below are those of the display's own defaults, which the game's rig lengthens.
  SubtitleTest() {
    // The members below are initialised before this body runs, so both singletons can be used
    // here; they must exist once the base fixture is built.
    settings->SetBoolValue(SettingsManager::Settings::SubtitlesEnabled, true);
    *FindField(*display, "_baseLineLife").As<float>() = 1.0f;
    *FindField(*display, "_additionalDelayPerChar").As<float>() = 0.01f;
  }

  Texts Shown() const { return display->GetShownTexts(); }

  const Ref<SettingsManager> settings = SettingsManager::Instance;
  const Ref<SubtitleDisplayController> display = SubtitleDisplayController::I;
};

// The life counts the shown text, name included: "Razoze: Welcome to Vennport!" has 28 characters
// and stays 1.28 seconds, "Again?" has 6 and stays 1.06. The name's 8 characters add 0.08 seconds,
// more than the tolerance of 0.03, so leaving them out would fail.
TEST_F(SubtitleTest, NamesASpeakerOnceAndShowsEachLineByItsLength) {
  razoze->QueueDialogue(Sample("hello"));
  razoze->QueueDialogue(Sample("ouch_2"));
  for (const std::string text : {"Razoze: Welcome to Vennport!", "Again?"}) {
    ASSERT_TRUE(RunUntil([&] { return !Shown().empty(); }));
    EXPECT_EQ(Shown(), Texts{text});
    const float start = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return Shown().empty(); }));
    EXPECT_NEAR(Time::Now() - start, 1.0f + 0.01f * float(text.size()), 0.03f);
  }
  // After the long silence no routine may be left, the lines' parent is back at its origin, and
  // the speaker's name returns with the next line.
  RunSeconds(9.5f);
  EXPECT_EQ(SubtitleRunner::Instance->GetRoutineCount(), 0);
  EXPECT_TRUE(IsNear(Find("Block/Lines")->GetTransform()->GetLocalPosition(), Vec3::Zero()));
  Sample("ouch_2")->PlayImmediately();
  RunFrames(3);
  EXPECT_EQ(Shown(), Texts{"Razoze: Again?"});
}

TEST_F(SubtitleTest, AThirdLinePushesTheOldestOut) {
  // With the name suppressed the texts compare bare. Each would live 1.01 seconds, so after 0.5
  // "a" can only have been pushed out, not have run out.
  display->SuppressCharacterName(NpcIdentity::Razoze);
  for (const char* text : {"a", "b", "c"}) display->AddLine({text, NpcIdentity::Razoze});
  RunSeconds(0.5f);
  EXPECT_EQ(Shown(), (Texts{"b", "c"}));
}

TEST_F(SubtitleTest, AResumedLineRepeatsItsSubtitle) {
  const auto tour = Sample("tour")->PlayImmediately();
  razoze->TryInterruptWith(Sample("ouch_1"));
  // The tour has to be seen interrupted before it is seen playing again, or the second wait would
  // end at once. The newest text is the last one shown.
  ASSERT_TRUE(RunUntil([&] { return tour->IsInterrupted(); }));
  ASSERT_TRUE(RunUntil([&] { return tour->IsPlayingClip(); }));
  RunFrames(3);
  EXPECT_EQ(Shown().back(), "Everybody used to meet here,");
}

TEST_F(SubtitleTest, ARefusedLineLeavesNoRoutineBehind) {
  Sample("hello")->defaultInteruptType = InterruptType::Uninterruptable;
  Sample("hello")->PlayImmediately();
  EXPECT_FALSE(razoze->TryInterruptWith(Sample("ouch_1")));
  RunFrames(2);
  // The one routine belongs to the line that plays; one left over from the refused line would make
  // it two.
  EXPECT_EQ(SubtitleRunner::Instance->GetRoutineCount(), 1);
}

TEST_F(SubtitleTest, FollowsTheSettings) {
  LoadObjects(R"({"name": "Sign", "components": {"Text": {}, "VPLocalizedGlyphwork": {
    "_localizedStringAsset": {"_rawEnglishText": "Exit"}}}})");
  EXPECT_EQ(Find<Text>("Sign")->GetText(), "Exit");
  // The sign must change at once with the setting, without a reload. In the subtitle below only
  // the words turn to "XOXO", while the speaker's name stays.
  settings->SetIntValue(SettingsManager::Settings::SubtitleLanguage, 1);
  EXPECT_EQ(Find<Text>("Sign")->GetText(), "XOXO");
  Sample("hello")->PlayImmediately();
  RunFrames(3);
  EXPECT_EQ(Shown(), Texts{"Razoze: XOXO"});

  // The old subtitle is cleared first, since one still alive would show up in the result and hide
  // whether the new line was kept off.
  display->ClearActiveDialog();
  settings->SetBoolValue(SettingsManager::Settings::SubtitlesEnabled, false);
  Sample("hello")->PlayImmediately(true);
  RunFrames(3);
  EXPECT_EQ(Shown(), Texts{});
}

TEST_F(SubtitleTest, AnArrowPointsAtASpeakerOutOfView) {
  const Ref<Transform> camera = VPCameraAccess::Get().GetMainCameraTransform();
  // Turns an offset in the camera's own frame, x to the right and z ahead, into a world point, and
  // then undoes the player's offset root if there is one. The wait gives the arrow time to follow.
  const auto placeSpeaker = [&](Vec3 fromEyes) {
    const Vec3 seen = camera->GetPosition() + camera->GetRotation() * fromEyes;
    const auto space = VPCameraAccess::Get().OffsetFromPlayerRoot;
    daverud->GetTransform()->SetPosition(space ? space->InverseTransformPoint(seen) : seen);
    RunSeconds(0.3f);
  };
  // Long enough to outlast both placements: its 61 characters alone give 1.61 seconds against two
  // waits of 0.3.
  display->AddLine(
      {"I am over here, on your left, and I have rather a lot to say.", NpcIdentity::Daverud});
  placeSpeaker({-5.0f, 0.0f, 0.0f});
  const auto glyph = Find("Block/Arrows")->FindAllInChildren<Text>().back();
  EXPECT_LT(glyph->GetTransform()->GetParent()->GetLocalPosition().x, -0.05f);
  placeSpeaker({0.0f, 0.0f, 5.0f});
  EXPECT_FALSE(glyph->GetSceneObject()->IsActiveSelf());
}

// The arrow keeps to the rim of the text as the block grows, where it sat among the words while it
// caught up with a new line.
TEST_F(SubtitleTest, AnArrowKeepsOutOfTheTextAsLinesCome) {
  const Ref<Transform> camera = VPCameraAccess::Get().GetMainCameraTransform();
  const Vec3 behind = camera->GetPosition() + camera->GetRotation() * Vec3(0.0f, -1.0f, -5.0f);
  const auto space = VPCameraAccess::Get().OffsetFromPlayerRoot;
  daverud->GetTransform()->SetPosition(space ? space->InverseTransformPoint(behind) : behind);
  display->AddLine({"Easy, easy. You have been out a while.", NpcIdentity::Daverud});
  RunSeconds(0.5f);
  display->AddLine(
      {"This is my mech, or what is left of it, and you are in it now.", NpcIdentity::Daverud});
  RunSeconds(0.25f);
  const auto glyph = Find("Block/Arrows")->FindAllInChildren<Text>().back();
  ASSERT_TRUE(glyph->GetSceneObject()->IsActiveInHierarchy());
  // Where the glyph stands among the lines, each drawn from its top down, in the block's frame.
  const Transform& block = *Find("Display/Block")->GetTransform();
  const Vec3 at = block.InverseTransformPoint(glyph->GetTransform()->GetPosition());
  bool amongTheWords = false;
  for (const Ref<Text>& line : Find("Block/Lines")->FindAllInChildren<Text>()) {
    if (line->GetText().empty()) continue;
    const Vec3 top = block.InverseTransformPoint(line->GetTransform()->GetPosition());
    const Vec2 size = line->GetPreferredSize();
    // The text is centred on its position in x and hangs down from it in y: one 0.4 wide and 0.1
    // high at (0, 0.2) covers x from -0.2 to 0.2 and y from 0.1 to 0.2.
    amongTheWords |=
        std::abs(at.x - top.x) < size.x * 0.5f && at.y < top.y && at.y > top.y - size.y;
  }
  EXPECT_FALSE(amongTheWords) << fmt::format("at {} {}", at.x, at.y);
}

TEST_F(WorldTest, SubtitleKeysDropTheScratchMarkAndCursorsLookBack) {
  const auto collection = Create<SubtitleCollectionAsset>();
  // Keys are lower case. An ending "_scr" makes the mark inside go too, so "a_scr_b_scr" becomes
  // "a_b", while "c_scr_d" keeps its own. Four clips give three keys, because "Intro_SCR" and
  // "intro" meet in one, and the first added keeps it.
  for (const char* id : {"Intro_SCR", "intro", "a_scr_b_scr", "c_scr_d"}) {
    collection->Clips.push_back(std::make_shared<SubtitleClip>(id));
  }
  const SubtitleDatabase database(LocalizationKey::en_US, std::vector{collection});
  const auto& clips = database.GetClipDictionary();
  EXPECT_EQ(clips.size(), 3u);
  EXPECT_TRUE(clips.contains("a_b") && clips.contains("c_scr_d"));
  const SubtitleClipPtr intro = clips.at("intro");
  EXPECT_EQ(intro->GetClipId(), "Intro_SCR");

  // Added out of order, ids 1, 2 and 3 start at 1, 3 and 5 seconds. Resuming looks back to the
  // latest line begun: at 3.4 that is id 2.
  for (const int id : {3, 1, 2}) intro->AddLine({"intro", id, float(2 * id - 1), "text", {}});
  auto cursor = intro->GetInstance();
  EXPECT_EQ(cursor.ResumeAtTime(3.4f)->GetLineId(), 2);
  EXPECT_EQ(cursor.ResumeAtTime(9.0f)->GetLineId(), 3);
  SubtitleLine line;
  // Resuming does not use the line up: one call still hands it out, and the next finds nothing, as
  // id 3 is the last.
  EXPECT_TRUE(cursor.TryGetNextLine(9.0f, line));
  EXPECT_FALSE(cursor.TryGetNextLine(9.0f, line));
}

// A line is found by its clip's name alone, so two chapters that both had "intro_1" would show one
// chapter's text under the other's voice.
TEST_F(WorldTest, EveryBundledSubtitleHasAClipNameOfItsOwn) {
  const auto language = Content::Load<SubtitleLanguageCollectionAsset>("dialogue/subtitles/en_US");
  ASSERT_TRUE(language);
  size_t clips = 0;
  for (const Ref<SubtitleCollectionAsset>& collection : language->ClipCollections) {
    clips += collection->Clips.size();
  }
  const SubtitleDatabase database(LocalizationKey::en_US, language->ClipCollections);
  // Names that differ only in case or in an ending scratch mark fall on one key, and each such
  // clash makes the dictionary smaller than the count.
  EXPECT_EQ(database.GetClipDictionary().size(), clips);
}

// Every spoken line shows its words to a player who has subtitles on, in every scene, and its own
// words: a line is found by its name alone, so two files' lines of one name would share a subtitle,
// as the croquet's introduction showed the topiary garden's "Vuzi's garden".
TEST_F(WorldTest, EveryBundledDialogueLineHasASubtitleOfItsOwn) {
  const auto language = Content::Load<SubtitleLanguageCollectionAsset>("dialogue/subtitles/en_US");
  ASSERT_TRUE(language);
  const SubtitleDatabase database(LocalizationKey::en_US, language->ClipCollections);
  // Takes the name by value to lower it in place, as the keys are lower case. The unsigned char
  // keeps tolower defined for bytes above 127.
  const auto hasSubtitle = [&](std::string name) {
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
    return database.GetClipDictionary().contains(name);
  };
  std::vector<std::string> silent;
  std::map<std::string, std::string> fileOf;
  std::vector<std::string> shared;
  int lines = 0;
  for (const std::string& file : Content::ListFiles()) {
    if (!file.ends_with(".json") || file.starts_with("dialogue/subtitles/")) continue;
    const Json json = Json::Parse(Content::ReadFile(file));
    if (!json.IsObject()) continue;
    const Json* assets = json.Find("assets");
    if (!assets || !assets->IsObject()) continue;
    for (const Json::Member& asset : assets->AsObject()) {
      const Json* kind = asset.value.IsObject() ? asset.value.Find("class") : nullptr;
      if (!kind || !kind->IsText() || kind->AsText() != "VPDialogueData") continue;
      ++lines;
      if (!hasSubtitle(asset.name)) silent.push_back(file + "#" + asset.name);
      std::string name = asset.name;
      std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
      // try_emplace leaves the first file in place when the name is taken, so the message can name
      // both files.
      const auto [seen, isNew] = fileOf.try_emplace(name, file);
      if (!isNew) shared.push_back(seen->second + " and " + file + " both have " + asset.name);
    }
  }
  // A guard against an empty search: with no lines found, both lists below would be empty and
  // pass.
  EXPECT_GT(lines, 1000);
  EXPECT_TRUE(shared.empty()) << fmt::format("{} lines share a name, as {}", shared.size(),
                                             shared.empty() ? "" : shared.front());
  EXPECT_TRUE(silent.empty()) << fmt::format("{} lines without a subtitle, as {}", silent.size(),
                                             silent.empty() ? "" : silent.front());
}

TEST_F(SubtitleTest, ThePauseMenuHoldsTheLineAndHidesItsSubtitle) {
  const auto tour = Sample("tour")->PlayImmediately();
  VPPauseMenuController::I->OpenMainMenu();
  RunSeconds(2.0f);
  const float heldAt = tour->GetPlaybackTime();
  RunSeconds(0.5f);
  // Exactly equal, since a held line may not creep at all.
  EXPECT_EQ(tour->GetPlaybackTime(), heldAt);
  EXPECT_FALSE(Find("Rig/Display")->IsActiveSelf());

  ASSERT_TRUE(RunToEnd(VPPauseMenuController::I->ResumeGame()));
  EXPECT_TRUE(RunUntil([&] { return tour->GetPlaybackTime() > heldAt + 1.0f; }, 2.0f));
  EXPECT_TRUE(Find("Rig/Display")->IsActiveSelf());
}

// Boots a flat-screen game that keeps the rig's own subtitle timings. The flat screen is chosen
// before the boot. The window's size is read before the constructor's body runs and put back at
// the end, because the tests change it for the whole process.
class DeskSubtitleTest : public GameTest {
 protected:
  DeskSubtitleTest() {
    UseFlatScreen();
    BootWith(R"({"name": "Daverud", "template": "@templates/dialogue/speaker",
                 "position": [0, 1, 3], "components": {"VPNpc": {"identity": "Daverud"}}})");
    SettingsManager::Instance->SetBoolValue(SettingsManager::Settings::SubtitlesEnabled, true);
  }
  ~DeskSubtitleTest() override { Screen::SetSize(window); }

  const Vec2Int window = Screen::GetSize();
};

// At a desk two speakers' lines of three rows each, stacked, lie whole within the window, however
// tall or narrow it is, where the lowest ran off its bottom.
TEST_F(DeskSubtitleTest, StackedLinesLieWithinTheWindowAtAnySize) {
  const Ref<SubtitleDisplayController> display = SubtitleDisplayController::I;
  display->AddLine(
      {"Easy, easy. You have been out a while, and the mech has been walking on all "
       "that time without you, which is not how I like it.",
       NpcIdentity::Daverud});
  display->AddLine(
      {"This is my mech, or what is left of it, and you are in it now, so mind the "
       "levers and mind my bench, and mind the goo above all.",
       NpcIdentity::Razoze});
  for (const Vec2Int size : {Vec2Int{1280, 720}, Vec2Int{800, 500}, Vec2Int{500, 800}}) {
    Screen::SetSize(size);
    RunFrames(3);
    const Camera& camera = *VPCameraAccess::GetMainCamera();
    int lines = 0;
    for (const Ref<SubtitleDisplayObject>& line :
         Find("Block/Lines")->FindAllInChildren<SubtitleDisplayObject>()) {
      if (!line->GetSceneObject()->IsActiveInHierarchy()) continue;
      ++lines;
      const Transform& at = *line->GetTransform();
      const Vec2 extent = line->GetSceneObject()->FindComponent<Text>()->GetPreferredSize();
      EXPECT_GT(line->GetHeight(), 0.12f) << "three rows";
      // A line's origin is the middle of its top edge, so with a width of 0.8 and a height of 0.15
      // the corners lie at x of -0.4 and 0.4 and at y of 0 and -0.15.
      const float half = 0.5f * extent.x;
      for (const Vec3 corner :
           {Vec3(-half, 0.0f, 0.0f), Vec3(half, 0.0f, 0.0f), Vec3(-half, -line->GetHeight(), 0.0f),
            Vec3(half, -line->GetHeight(), 0.0f)}) {
        const Vec3 onScreen = camera.WorldToScreen(at.TransformPoint(corner));
        EXPECT_GE(onScreen.x, 0.0f) << size.x << "x" << size.y;
        EXPECT_LE(onScreen.x, static_cast<float>(size.x)) << size.x << "x" << size.y;
        EXPECT_GE(onScreen.y, 0.0f) << size.x << "x" << size.y;
        EXPECT_LE(onScreen.y, static_cast<float>(size.y)) << size.x << "x" << size.y;
      }
    }
    // Without the count a window that showed no line at all would pass.
    EXPECT_EQ(lines, 2);
  }
}

// A line of the game's own rig stays as long as it takes to read it, where one of some fifty
// characters went after a second and a half, while its speaker's voice still spoke it.
TEST_F(DeskSubtitleTest, ALineStaysLongEnoughToBeRead) {
  const std::string line = "My pack! You darling. Now, the headset.";
  // At SubtitleTest's timings the 48 characters, name included, would be gone after 1.48 seconds,
  // so the rig's own must give more than 3.5.
  SubtitleDisplayController::I->AddLine({line, NpcIdentity::Daverud});
  RunSeconds(3.5f);
  EXPECT_EQ(SubtitleDisplayController::I->GetShownTexts(), Texts{"Daverud: " + line});
}

}  // namespace
}  // namespace vp
