/*
 * Holds the wording of the to-do entries and pairs each one with its task by position alone.
 * `AddingAllTasks` joins the area arrays into one flat list in the order of `kAreas`, then walks
 * the enum's values beside it, so the first value gets the first text and so on. Nothing checks
 * that a text suits its task: a line added, removed or moved here needs the same change in the
 * enum, or the entries after it get the wrong words.
 */
#include "game/story/tasks/task_system.h"

namespace vp {
namespace {

// One array for each area of the story, in the order of `AllTaksEnum`.

constexpr const char* PlazaMain_Tasks[] = {
    "Scope the dating scene at Vude’s Bar",
    "Indulge in croquet on the Vista Deck",
    "Limbo in the Central Plaza",
};

constexpr const char* PlazaEscape_Tasks[] = {
    "Quick! Escape through the Pneumatic Tubes",
};

// These six texts take flat positions 4 to 9, after three from the first area and one from the
// second.
constexpr const char* QuietPlace_Tasks[] = {
    "Fix the downstairs battery.",        "Report back to Vudav",
    "Data is fuel. Vacuum it up.",        "Walk through the Heap to find a way forward.",
    "Wander into the Wellness Warehouse", "You’re onboard with fire. . . literally. Put it out!",
};

// The order inside an array counts as much as the order of the arrays: swapping two lines here
// swaps the words of two tasks.
constexpr const char* RezovudovWellness_Tasks[] = {
    "Actualize(complete rhythym game)",
    "Return to the Main Plaza to seek the Upper Offices",
    "Bring Ice Cream to win Derud over",
    "Bring Derud Ice Cream on a cone",
    "Find a way across",
    "Help Vudav find some spare parts",
    "Defeat the Security Drones!",
    "Hot Yoga Baby.",
    "Meet some Zozivo in the Battery Room",
    "Steal VADov from the Servers",
    "Bring VADov to Zozivo in the Battery Room.",
    "Become the Sedona Soccer Sensation!",
    "Defeat Rezovudov!",
    "Enter the Pilotable Headset downstairs.",
    "Initiate the merge with Rezovudov.",
};

constexpr const char* RezovudovWellness_PostUpload_Tasks[] = {
    "Boost your mech to break through the rubble!",
    "Avoid the Data Eaters",
    "Mediate Roomates Squabbles.",
};

constexpr const char* PlazaDestroyed_BeforeTopiary_Tasks[] = {
    "Follow that Vuzi!",
};

constexpr const char* Topiary_PreUpload_Tasks[] = {
    "Find Vuzi.",
    "Defeat the Turrets!",
    "Use the headset to defeat the Turrets!",
    "Bring a Potted Larvae from the Desert Greenhouse to the Crob Topiary.",
    "Find the Gate Password",
    "Observe the dancing plant performance to decode the locked gate password",
    "Plant a YesFriend bulb in a pot and water it.",
    "Break in to Vuzi Labs through Lower Level Sculpture Gardens",
    "Down with art!",
};

// The curly apostrophe takes three bytes in UTF-8, but the typing effect counts characters, so it
// appears whole and in one step.
constexpr const char* Lab_PreUpload_Tasks[] = {
    "Find Vuzi’s Office.",
    "Unlock Vuzi’s Office.",
    "Upload Vuzi",
    "Get back to the main plaza",
};

constexpr const char* Topiary_DataEaterFight_Tasks[] = {
    "Charm Larvae to clear the rubble",
    "Ascend through pneumatic tube.",
    "Defeat the Data Eater!",
};

// The longest area, with 28 texts at flat positions 45 to 72. A line inserted here would move the
// texts of every later area by one.
constexpr const char* PlazaDestroyed_RedLightDistrict_Tasks[] = {
    "Ask that beetle for assistance.",
    "Grab a number ticket.",
    "Restore Power to transport tubes for Upper Office",
    "Speak with Zodida",
    "You deserve a drink at Vude’s...",
    "Bring a Larvae to the Bouncer.",
    "Help Vuzi calibrate the Larvae Capture Device.",
    "Get infested. Place a Larvae in the Capture Device.",
    "Return to the Topiary Gardens to find a top-notch Larvae",
    "Impress the Bouncer with your Larvae",
    "Win the Larvae Arena Contest!",
    "Find Zodida’s Compound.",
    "Sneak into the Compound.",
    "Find the fanny pack of salvation",
    "Seek out the King of Phoenix",
    "Talk to the Varidid to ride down river.",
    "Complete tasks for nearby citizens in exchange for items to barter at the Pawn Shop.",
    "Reunite the Varidid with his oar.",
    "Take a pleasant boat ride on the “Lazy” River.",
    "Go to the Vennport Museum of Art.",
    "Defeat the Larvae!",
    "Trade in the Can of Coins to the Broker.",
    "Find Melba near the Gazebo.",
    "Bring Melba back to Zor.",
    "Trade in the Feather to the Broker.",
    "Find a new outfit for Vizaru pizinni at the Dozezuvid.",
    "Take the new outfit to Vizaru pizinni.",
    "Trade in the Pizza Topping to the Broker.",
};

constexpr const char* PhoenixCave_tasks[] = {
    "Rescue the King of Phoenix",
};

constexpr const char* DestroyedRezovudov_FindDerud_tasks[] = {
    "Ascend upwards and find Derud.",
    "Enter the Pilotable Headset and merge with Derud.",
    "Return King Derud to his acolytes",
};

constexpr const char* PlazaDestroyed_ToZodida_tasks[] = {
    "Bring Zodida the fanny pack",
    "Enter the Pilotable Headset and merge with Zodida.",
    "Power on the tubes at Security Desk.",
};

constexpr const char* Climb_Tasks[] = {
    "Find the Board Room in the upper offices",
    "Climb!",
    "Climb faster!",
    "Meet Zozivo downstairs in the Battery Room.",
    "Use the Pilotable Headset to Escape!",
};

constexpr const char* Trench_Tasks[] = {
    "Follow the radar. Investigate points of interest",
    "Find and rescue Zodida",
    "Find and rescue Rezovudov.",
    "Find and rescue Vuzi",
    "Take in a stow away. ",
};

constexpr const char* BoardPrison_Tasks[] = {
    "Rot in prison",
    "Use Headset to Help Zozivo",
    "Rot in prison more",
};

constexpr const char* BottomLine_Tasks[] = {
    "Return to Roro.",
    "Hide from the Bottom Line! while zozivo rescues Zodida + Rezovudov",
    "Bait the Bottom Line into hitting the Goo Nexus!",
    "Destroy the Goo canisters on the Bottom Line’s Back!",
    "Use the Punching Glove to unlock the terminal at the front of the Bottom Line’s Head.",
    "Defeat the Bottom Line! (until zaduva dead)",
    "Rescue Zavod + Escape Vennport to Maine",
};

// As the last area, this is where a new text can be appended without shifting the others, provided
// its task also goes at the end of the enum.
constexpr const char* NotScene_Tasks[] = {
    "Learn how to grind objects into Goo.",
    "vacuum up more items. (if needed)",
    "Kill the larvae invaders",
    "Collect More Goo for Zozivo!",
    "Collect Even More Goo for Zozivo!",
    "Zozivo Demands gooey tribue!",
    "Meet Zozivo in the Battery Room.",
};

// Spans let arrays of different lengths share one table, each with its own count. The order of
// this table, not the order of the definitions above, decides the flat positions, and an array
// left out of it would shift the ones that follow.
constexpr std::span<const char* const> kAreas[] = {
    PlazaMain_Tasks,
    PlazaEscape_Tasks,
    QuietPlace_Tasks,
    RezovudovWellness_Tasks,
    RezovudovWellness_PostUpload_Tasks,
    PlazaDestroyed_BeforeTopiary_Tasks,
    Topiary_PreUpload_Tasks,
    Lab_PreUpload_Tasks,
    Topiary_DataEaterFight_Tasks,
    PlazaDestroyed_RedLightDistrict_Tasks,
    PhoenixCave_tasks,
    DestroyedRezovudov_FindDerud_tasks,
    PlazaDestroyed_ToZodida_tasks,
    Climb_Tasks,
    Trench_Tasks,
    BoardPrison_Tasks,
    BottomLine_Tasks,
    NotScene_Tasks,
};

}  // namespace

// Runs as the list wakes, before a task can be added. Both containers are emptied first, so a
// second call rebuilds the same result instead of appending a second set of texts.
void TaskSystem::AddingAllTasks() {
  _allTasksStrings.clear();
  for (const auto area : kAreas) {
    // The elements are C strings, and each becomes a `std::string` of its own as it is inserted.
    _allTasksStrings.insert(_allTasksStrings.end(), area.begin(), area.end());
  }
  _AllTasksDic.clear();
  size_t next = 0;
  for (const AllTaksEnum task : EnumValues<AllTaksEnum>()) {
    // `next` counts enum values in the order in which they are listed, whatever their numbers. If
    // there are more tasks than texts, `at` throws; surplus texts at the end go unused without an
    // error.
    _AllTasksDic[task] = _allTasksStrings.at(next++);
  }
}

}  // namespace vp
