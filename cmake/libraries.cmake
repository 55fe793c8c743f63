foreach(package SDL2 OpenXR TinyGLTF TBB fmt spdlog glm nlohmann_json CLI11 GTest benchmark)
  find_package(${package} CONFIG REQUIRED)
endforeach()
find_package(OpenAL REQUIRED)
find_package(Freetype REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
add_library(recast INTERFACE)
target_include_directories(recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recast INTERFACE Recast Detour DetourCrowd DetourTileCache)

# What every source file may include.
add_library(vennport_headers INTERFACE)
target_include_directories(vennport_headers INTERFACE src)
target_link_libraries(vennport_headers INTERFACE fmt::fmt)

# What only the engine's own .cpp files and private headers may include.
set(VENNPORT_ENGINE_LIBRARIES
    SDL2::SDL2 OpenXR::openxr_loader TinyGLTF::TinyGLTF TBB::tbb spdlog::spdlog glm::glm
    nlohmann_json::nlohmann_json OpenAL::OpenAL Freetype::Freetype PkgConfig::BULLET
    PkgConfig::EPOXY PkgConfig::SNDFILE PkgConfig::STB PkgConfig::X11 recast ${CMAKE_DL_LIBS})
