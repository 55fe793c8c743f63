enable_testing()
include(GoogleTest)

file(GLOB support_sources CONFIGURE_DEPENDS tests/support/*.cpp)
add_library(vennport_test_support OBJECT ${support_sources})
target_include_directories(vennport_test_support PUBLIC tests)
target_link_libraries(vennport_test_support PUBLIC vennport_lib GTest::gtest)

# One binary per folder: tests/game/mech/ becomes game_mech_test.
file(GLOB test_folders CONFIGURE_DEPENDS LIST_DIRECTORIES true
     RELATIVE ${CMAKE_SOURCE_DIR}/tests tests/engine/* tests/game/* tests/ap[p])
foreach(folder ${test_folders})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS tests/${folder}/*.cpp)
  if(sources)
    string(REPLACE "/" "_" name ${folder}_test)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE vennport_test_support)
    gtest_discover_tests(${name} TEST_PREFIX ${folder}/ DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES PROPERTIES TIMEOUT 900)
  endif()
endforeach()

# These play the other side: the program's window manager, a gamepad, an OpenXR runtime and a
# camera's pictures.
add_dependencies(app_test vennport)
target_link_libraries(app_test PRIVATE PkgConfig::X11)
target_link_libraries(engine_input_test PRIVATE SDL2::SDL2)
target_link_libraries(engine_render_test PRIVATE PkgConfig::STB)
target_link_libraries(engine_xr_test PRIVATE PkgConfig::EPOXY)

file(GLOB bench_sources CONFIGURE_DEPENDS bench/*.cpp)
# A benchmark that boots the game leaves it loaded, and every frame after that runs it too: those
# link, and so run, after the benchmarks of the engine alone.
set(booting_bench_sources)
foreach(source IN LISTS bench_sources)
  file(STRINGS "${source}" boots REGEX "BootGameOnce")
  if(boots)
    list(APPEND booting_bench_sources "${source}")
  endif()
endforeach()
if(booting_bench_sources)
  list(REMOVE_ITEM bench_sources ${booting_bench_sources})
  list(APPEND bench_sources ${booting_bench_sources})
endif()
if(bench_sources)
  add_executable(vennport_bench ${bench_sources})
  target_link_libraries(vennport_bench PRIVATE vennport_lib benchmark::benchmark PkgConfig::BULLET)
  add_dependencies(app_test vennport_bench)
endif()

if(VENNPORT_FUZZ)
  foreach(name save_reader_fuzz scene_reader_fuzz)
    add_executable(${name} tests/fuzz/${name}.cpp)
    target_link_libraries(${name} PRIVATE vennport_lib)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endforeach()
endif()

# Input scripts that play the whole program. Each starts on an empty data folder, on a copy of a
# SAVE folder that holds a saved game, or CONTINUES in that of another, which may itself continue in
# that of a third. Each leaves its screenshots in a folder of its own, the build's playthrough/NAME/,
# and the first of a chain keeps the data folder there, in data/.
function(add_playthrough script)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CONTINUES;SCRIPT;SAVE" OPTIONS)
  set(pictures ${CMAKE_BINARY_DIR}/playthrough/${script})
  file(MAKE_DIRECTORY ${pictures})
  if(NOT arg_SCRIPT)
    set(arg_SCRIPT ${CMAKE_SOURCE_DIR}/tests/playthrough/${script})
  endif()
  if(arg_CONTINUES)
    # The folder of the first of the chain.
    get_property(data GLOBAL PROPERTY playthrough_data_${arg_CONTINUES})
    set(needs ${arg_CONTINUES})
  else()
    set(data ${pictures}/data)
    set(needs clear_${script})
    if(arg_SAVE)
      add_test(playthrough/${needs} ${CMAKE_COMMAND} -DDATA=${data}
               -DSAVE=${CMAKE_SOURCE_DIR}/${arg_SAVE} -P ${CMAKE_SOURCE_DIR}/cmake/lay_saved_game.cmake)
    else()
      add_test(playthrough/${needs} ${CMAKE_COMMAND} -E rm -rf ${data})
    endif()
    set_tests_properties(playthrough/${needs} PROPERTIES FIXTURES_SETUP ${needs})
  endif()
  set_property(GLOBAL PROPERTY playthrough_data_${script} ${data})
  add_test(NAME playthrough/${script} WORKING_DIRECTORY ${pictures}
           COMMAND vennport --headless ${arg_OPTIONS} --data ${data} --script ${arg_SCRIPT})
  set_tests_properties(playthrough/${script} PROPERTIES TIMEOUT 2400 COST 1000
                       FIXTURES_REQUIRED ${needs} FIXTURES_SETUP ${script})
endfunction()

# Refuses, at configure time, a script of the flat-screen chain with a step that a desk player could
# not make: one that moves the head or a hand, names a tracking space, presses or sets a button, a
# stick or a trigger of a controller or the gamepad, plugs a device in or out, or takes the
# headset's focus.
function(refuse_headset_steps script)
  file(READ ${script} text)
  # One line an element: the characters that would split or join the elements stand aside.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(TOLOWER "${line}" lowered)
    if(line MATCHES "^[ \t]*(head|left|right|space|connect|disconnect|focus|pad)([ \t]|$)"
       OR lowered MATCHES "^[ \t]*(press|release|tap|set)[ \t]+(left|right|pad)([ \t]|$)")
      string(STRIP "${line}" step)
      string(REPLACE "<semicolon>" ";" step "${step}")
      string(REPLACE "<open>" "[" step "${step}")
      string(REPLACE "<close>" "]" step "${step}")
      message(FATAL_ERROR "${script}:${number}: the flat-screen chain plays by keyboard and mouse "
                          "alone, and this step needs a headset or a gamepad: ${step}")
    endif()
  endforeach()
endfunction()

# Writes into CHAINED the script of a chapter that continues in a new process on the data folder
# that the chapter before left: the PRELUDE, which continues from the menu, then the checks that the
# chapter finds its first MILESTONE with its ROOT active, and as many TASKS and the player at the
# SPAWN as the chapter before left them, then the chapter's own BODY.
function(join_chapter chained prelude body)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "ROOT;MILESTONE;TASKS;SPAWN" "")
  set(ROOT ${arg_ROOT})
  configure_file(${prelude} ${chained} @ONLY)
  file(APPEND ${chained} "expect @MilestoneManager CurrentMilestone == ${arg_MILESTONE}\n")
  if(DEFINED arg_TASKS)
    file(APPEND ${chained} "expect @TaskSystem taskCount == ${arg_TASKS}\n")
  endif()
  if(DEFINED arg_SPAWN)
    file(APPEND ${chained} "expect \"Player root\" near \"${arg_SPAWN}\" 2\n")
  endif()
  file(READ ${body} text)
  file(APPEND ${chained} "\n${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${body})
endfunction()

# Registers the chapter SCRIPT of a CHAIN as playthrough/CHAIN/SCRIPT. The first of the chain, or
# one that starts a stretch with OPTIONS of its own beyond --flat, plays its BODY as it is; any
# other plays it after the chain's prelude (join_chapter, with the checks that follow), on a copy of
# the SAVE folder, in the folder of the playthrough FROM, or in that of the chain's chapter before.
function(add_chain_chapter chain script body options save from)
  get_property(before GLOBAL PROPERTY ${chain}_last)
  set(stretch_options ${options})
  # Neither the flat screen nor a swaying head makes a chapter a stretch of its own.
  list(REMOVE_ITEM stretch_options --flat --sway)
  if((NOT before AND NOT from AND NOT save) OR stretch_options)
    add_playthrough(${chain}/${script} SCRIPT ${body} OPTIONS ${options})
  else()
    set(prelude ${CMAKE_SOURCE_DIR}/tests/playthrough/${chain}_continue)
    set(chained ${CMAKE_BINARY_DIR}/playthrough/${chain}_${script})
    join_chapter(${chained} ${prelude} ${body} ${ARGN})
    if(save)
      add_playthrough(${chain}/${script} SCRIPT ${chained} SAVE ${save} OPTIONS ${options})
    elseif(from)
      add_playthrough(${chain}/${script} SCRIPT ${chained} CONTINUES ${from} OPTIONS ${options})
    else()
      add_playthrough(${chain}/${script} SCRIPT ${chained} CONTINUES ${chain}/${before}
                      OPTIONS ${options})
    endif()
  endif()
  set_property(GLOBAL PROPERTY ${chain}_last ${script})
endfunction()

# The story from a new game to the credits, one chapter's script after another, in two chains: the
# headset's, playthrough/story/NAME from tests/playthrough/NAME, and the flat screen's,
# playthrough/flat_story/NAME from tests/playthrough/flat/NAME, played with --flat by keyboard and
# mouse alone. Each chapter after the first starts in a new process on the data folder that the one
# before left, which continues from the menu (tests/playthrough/story_continue, or
# flat_story_continue) and must find the chapter's first MILESTONE with its ROOT active, and as many
# TASKS and the player at the SPAWN as the chapter before left them.
# A headset chapter that the one before does not reach yet starts a stretch of its own, in its first
# scene (OPTIONS), continues FROM the save of another playthrough that ends where the chapter
# begins, or from a SAVE folder holding the game as the chapters before would have saved it; its
# flat chapter takes the same OPTIONS or SAVE. The flat chain ends before the first chapter that
# has no flat script.
# It plays the same game as the headset's, whose chain the sanitizers watch, and twice as long, so
# it plays in the release build alone.
# The headset's chapters play with the head swaying as a person's does (--sway).
set_property(GLOBAL PROPERTY story_last "")
set_property(GLOBAL PROPERTY flat_story_last "")
function(add_story_chapter script)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "ROOT;MILESTONE;TASKS;SPAWN;FROM;SAVE" OPTIONS)
  set(expected ROOT ${arg_ROOT} MILESTONE ${arg_MILESTONE})
  foreach(key TASKS SPAWN)
    if(DEFINED arg_${key})
      list(APPEND expected ${key} ${arg_${key}})
    endif()
  endforeach()
  set(headset_options ${arg_OPTIONS} --sway)
  add_chain_chapter(story ${script} ${CMAKE_SOURCE_DIR}/tests/playthrough/${script}
                    "${headset_options}" "${arg_SAVE}" "${arg_FROM}" ${expected})

  set(flat_body ${CMAKE_SOURCE_DIR}/tests/playthrough/flat/${script})
  get_property(flat_gap GLOBAL PROPERTY flat_story_gap)
  if(NOT EXISTS ${flat_body})
    if(NOT flat_gap)
      set_property(GLOBAL PROPERTY flat_story_gap ${script})
    endif()
    return()
  endif()
  refuse_headset_steps(${flat_body})
  refuse_headset_steps(${CMAKE_SOURCE_DIR}/tests/playthrough/flat_story_continue)
  if(flat_gap)
    message(WARNING "${flat_body} waits for tests/playthrough/flat/${flat_gap}: each chapter of the "
                    "flat-screen chain plays on the save that the chapter before it left.")
    return()
  endif()
  if(arg_FROM)
    message(FATAL_ERROR "${flat_body}: a chapter of the flat-screen chain continues only from the "
                        "flat chapter before it; give its headset chapter a SAVE in place of FROM.")
  endif()
  if(NOT VENNPORT_SANITIZE)
    set(flat_options --flat ${arg_OPTIONS})
    add_chain_chapter(flat_story ${script} ${flat_body} "${flat_options}" "${arg_SAVE}" ""
                      ${expected})
  endif()
endfunction()

add_playthrough(tour)
add_playthrough(sandbox OPTIONS --scene scenes/SCN_Plaza)
add_playthrough(continue CONTINUES sandbox)
add_playthrough(flat_walk OPTIONS --flat --scene scenes/SCN_Plaza)
add_playthrough(district OPTIONS --scene scenes/SCN_District)
add_playthrough(redlight OPTIONS --scene scenes/SCN_District)
add_playthrough(redlight_visit CONTINUES redlight OPTIONS --scene scenes/SCN_District)
add_playthrough(redlight_continue CONTINUES redlight_visit)
# The citizens' errands, on the save that the district's first visit leaves once the feather is
# traded in, with Zodida, the Varidid and the pawn shop's owner met.
add_playthrough(district_museum SAVE tests/playthrough/saves/after_the_feather OPTIONS --scene scenes/SCN_District)
add_playthrough(district_vizaru SAVE tests/playthrough/saves/after_the_feather OPTIONS --scene scenes/SCN_District)
add_playthrough(district_vizaru_continue CONTINUES district_vizaru)
add_playthrough(district_encounters SAVE tests/playthrough/saves/after_the_feather OPTIONS --scene scenes/SCN_District)
# On the save that the district's first visit leaves once its contest is won.
add_playthrough(district_zodida SAVE tests/playthrough/saves/after_the_contest OPTIONS --scene scenes/SCN_District)
add_playthrough(district_hints SAVE tests/playthrough/saves/after_the_contest OPTIONS --scene scenes/SCN_District)
add_playthrough(flat_district_desk SAVE tests/playthrough/saves/at_the_number_desk OPTIONS --flat --scene scenes/SCN_District)
add_playthrough(flat_district_round_the_desk SAVE tests/playthrough/saves/at_the_number_desk
                OPTIONS --flat --scene scenes/SCN_District)
# As the red light district leaves the game at the hotel's door, with one reward already traded in.
add_playthrough(hotel SAVE tests/playthrough/saves/at_the_hotel OPTIONS --scene scenes/SCN_MergeHotel)
add_playthrough(hotel_continue CONTINUES hotel OPTIONS --scene scenes/SCN_MergeHotel)
add_playthrough(bar OPTIONS --scene scenes/SCN_Bar)
add_playthrough(full_house OPTIONS --scene scenes/SCN_FullHouse)
add_playthrough(plaza)
# A new process on the plaza's save: Continue brings back Daverud's upload, where the plaza ended.
add_playthrough(plaza_continue CONTINUES plaza)
# Daverud's upload and the escape from a new game in the upload's scene; the story's chain plays the
# same script on the plaza's save.
add_playthrough(upload OPTIONS --scene scenes/SCN_Upload)
add_playthrough(sculpture_garden OPTIONS --scene scenes/SCN_SculptureGarden)
add_playthrough(topiary_vuzi OPTIONS --scene scenes/SCN_Topiary)
# The sculpture garden's tour, from a new topiary garden.
add_playthrough(topiary_tour OPTIONS --scene scenes/SCN_Topiary)
# The hedge maze's snail fought to its death, from a new topiary garden.
add_playthrough(topiary_snail OPTIONS --scene scenes/SCN_Topiary)
add_playthrough(topiary_snail_continue CONTINUES topiary_snail)
add_playthrough(epilogue OPTIONS --scene scenes/SCN_BoardMechEpilogue)
add_playthrough(board_mech OPTIONS --scene scenes/SCN_BoardMechArena)
add_playthrough(topiary_boss OPTIONS --scene scenes/SCN_TopiaryLab)
add_playthrough(topiary_boss_continue CONTINUES topiary_boss)
add_playthrough(topiary_lab OPTIONS --scene scenes/SCN_ResearchLabs)
add_playthrough(spa_lockers OPTIONS --scene scenes/SCN_SpaLockers)
add_playthrough(arena OPTIONS --scene scenes/SCN_LarvaeArena)
add_playthrough(arena_continue CONTINUES arena)
# From the save that the interior leaves, as the story comes to the warehouse.
add_playthrough(spa SAVE tests/playthrough/saves/after_the_interior OPTIONS --scene scenes/SCN_Spa)
add_playthrough(larvae OPTIONS --scene scenes/SCN_Plaza)
add_playthrough(larvae_continue CONTINUES larvae OPTIONS --scene scenes/SCN_Plaza)
add_playthrough(invasion OPTIONS --scene scenes/SCN_Plaza)
add_playthrough(invasion_continue CONTINUES invasion OPTIONS --scene scenes/SCN_Plaza)
add_playthrough(robots OPTIONS --scene scenes/SCN_Plaza)
add_playthrough(robots_continue CONTINUES robots OPTIONS --scene scenes/SCN_Plaza)
add_playthrough(interior OPTIONS --scene scenes/SCN_QuietPlace)
add_playthrough(quiet_place_drones OPTIONS --scene scenes/SCN_QuietPlace)
add_playthrough(quiet_place_memory OPTIONS --scene scenes/SCN_QuietPlace)
add_playthrough(quiet_place_sway OPTIONS --scene scenes/SCN_QuietPlace)
# From the garden on, as after the interior, whose grinding lesson the labs would force otherwise.
add_playthrough(topiary CONTINUES interior OPTIONS --scene scenes/SCN_PlazaDestroyed)
add_playthrough(endgame OPTIONS --scene scenes/SCN_Climb)
add_playthrough(autowalk_rezovudov OPTIONS --scene scenes/SCN_AutowalkRezovudov)
add_playthrough(flat_autowalk_lifting OPTIONS --flat --scene scenes/SCN_AutowalkRezovudov)
add_playthrough(autowalk_bush OPTIONS --scene scenes/SCN_AutowalkBush)
add_playthrough(trench OPTIONS --scene scenes/SCN_Trench)
add_playthrough(juggernaut OPTIONS --scene scenes/SCN_Juggernaut)
add_playthrough(spa_upload OPTIONS --scene scenes/SCN_UploadRezovudov)
add_playthrough(board_prison OPTIONS --scene scenes/SCN_BoardPrison)
add_playthrough(upper_offices OPTIONS --scene scenes/SCN_UpperOffices)
add_playthrough(headset OPTIONS --scene scenes/SCN_Plaza)
add_playthrough(wearables OPTIONS --scene scenes/SCN_Plaza)
# Daverud is aboard from his upload on, so his bunny snack plays in the quiet place, on the save it
# leaves with its lessons done and the mech still standing in the wreckage.
add_playthrough(bunny_snack SAVE tests/playthrough/saves/before_the_heap OPTIONS --scene scenes/SCN_QuietPlace)
add_playthrough(rides OPTIONS --scene scenes/SCN_Upload)
add_playthrough(autowalk_rests OPTIONS --scene scenes/SCN_AutowalkRezovudov)
add_playthrough(cave OPTIONS --scene scenes/SCN_PhoenixCave)
add_playthrough(flat_cave_run OPTIONS --flat --scene scenes/SCN_PhoenixCave)
add_playthrough(redlight_return CONTINUES cave OPTIONS --scene scenes/SCN_District)

# The story as one road by input alone, from a new game to the credits.
add_story_chapter(plaza)
add_story_chapter(upload ROOT Upload MILESTONE _030_Upload_Daverud)
add_story_chapter(interior ROOT "Quiet place" MILESTONE _050_QuietPlace TASKS 0 SPAWN "Wake spot")
add_story_chapter(spa ROOT "Spa" MILESTONE _060_RezovudovWellness)
add_story_chapter(spa_upload ROOT "Upload of Rezovudov" MILESTONE _070_Upload_Rezovudov)
add_story_chapter(topiary ROOT "Destroyed plaza" MILESTONE _090_PlazaDestroyed_BeforeTopiary)
add_story_chapter(redlight ROOT District MILESTONE _150_PlazaDestroyed_RedLightDistrict)
add_story_chapter(redlight_visit ROOT District MILESTONE _150_PlazaDestroyed_RedLightDistrict)
add_story_chapter(hotel ROOT "Merge hotel" MILESTONE _155_MergeHotel)
add_story_chapter(hotel_continue ROOT "Merge hotel" MILESTONE _155_MergeHotel)
add_story_chapter(cave ROOT "Phoenix cave" MILESTONE _160_PhoenixCave_FirstVisit)
add_story_chapter(redlight_return ROOT District MILESTONE _210_PlazaDestroyed_ToZodida TASKS 2)
add_story_chapter(endgame ROOT Climb MILESTONE _230_Climb)
# The climb's script stops as the board mech's arena loads. The fight keeps no record and starts
# again with its scene, so the menu's Continue brings the player back to the headset's flight home,
# and the fight's own script plays it from there to the epilogue, waiting on whatever attacks the
# boss draws.
add_story_chapter(board_mech ROOT "Board mech arena" MILESTONE _270_BoardMechBattle)
add_story_chapter(epilogue ROOT "Board mech epilogue" MILESTONE _275_BoardMechEpilogue)
# After the end: a saved game at the credits comes back to them, and to the menu as the game's end.
add_story_chapter(credits_continue ROOT Credits MILESTONE _290_Credits)
