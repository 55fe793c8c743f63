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

# Input scripts that play the whole program. Each starts on an empty data folder, or CONTINUES in
# that of another. Their screenshots are left in the build's folder playthrough/.
function(add_playthrough script)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" CONTINUES OPTIONS)
  set(top ${CMAKE_BINARY_DIR}/playthrough)
  file(MAKE_DIRECTORY ${top})
  if(arg_CONTINUES)
    set(data ${top}/${arg_CONTINUES})
    set(needs ${arg_CONTINUES})
  else()
    set(data ${top}/${script})
    set(needs clear_${script})
    add_test(playthrough/${needs} ${CMAKE_COMMAND} -E rm -rf ${data})
    set_tests_properties(playthrough/${needs} PROPERTIES FIXTURES_SETUP ${needs})
  endif()
  add_test(NAME playthrough/${script} WORKING_DIRECTORY ${top}
           COMMAND vennport --headless ${arg_OPTIONS} --data ${data}
                   --script ${CMAKE_SOURCE_DIR}/tests/playthrough/${script})
  set_tests_properties(playthrough/${script} PROPERTIES TIMEOUT 1800 COST 1000
                       FIXTURES_REQUIRED ${needs} FIXTURES_SETUP ${script})
endfunction()

add_playthrough(tour)
add_playthrough(continue CONTINUES tour)
add_playthrough(flat_walk OPTIONS --flat)
add_playthrough(district OPTIONS --scene scenes/SCN_District)
add_playthrough(bar)
add_playthrough(sculpture_garden)
add_playthrough(epilogue OPTIONS --scene scenes/SCN_BoardMechEpilogue)
add_playthrough(board_mech)
add_playthrough(topiary_boss)
add_playthrough(topiary_boss_continue CONTINUES topiary_boss)
add_playthrough(spa_lockers OPTIONS --scene scenes/SCN_SpaLockers)
add_playthrough(spa OPTIONS --scene scenes/SCN_Spa)
add_playthrough(larvae)
add_playthrough(larvae_continue CONTINUES larvae)
add_playthrough(interior OPTIONS --scene scenes/SCN_QuietPlace)
add_playthrough(endgame OPTIONS --scene scenes/SCN_Climb)
add_playthrough(autowalk_rezovudov OPTIONS --scene scenes/SCN_AutowalkRezovudov)
add_playthrough(trench OPTIONS --scene scenes/SCN_Trench)
add_playthrough(juggernaut OPTIONS --scene scenes/SCN_Juggernaut)
add_playthrough(board_prison OPTIONS --scene scenes/SCN_BoardPrison)
add_playthrough(upper_offices OPTIONS --scene scenes/SCN_UpperOffices)
add_playthrough(headset)
