# Debian packages installed by scripts/bootstrap.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(CURL REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# libdw from libdw-dev: symbolises the frames of a crash log from the debug information.
pkg_check_modules(DW REQUIRED IMPORTED_TARGET libdw)
# sd-bus from libsystemd-dev: desktop notifications over the session bus.
pkg_check_modules(SYSTEMD REQUIRED IMPORTED_TARGET libsystemd)
# stb from libstb-dev: the image readers and writers are built into libstb.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# libvorbisfile from libvorbis-dev: the sound clips are OGG Vorbis.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)

# Recast/Detour ships plain libraries without a CMake package on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(grocer_recast INTERFACE)
target_include_directories(grocer_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(grocer_recast INTERFACE
  ${RECAST_DetourTileCache_LIBRARY} ${RECAST_DetourCrowd_LIBRARY}
  ${RECAST_Detour_LIBRARY} ${RECAST_Recast_LIBRARY})

add_library(grocer_bullet INTERFACE)
target_link_libraries(grocer_bullet INTERFACE PkgConfig::BULLET)

# valgrind's client requests (a header in /usr/include): the benchmarks mark the regions
# callgrind counts.
find_path(VALGRIND_INCLUDE_DIR valgrind/callgrind.h REQUIRED)

# Dear ImGui from libimgui-dev: a static library that carries the SDL2 and OpenGL3 backends.
find_path(IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
find_library(IMGUI_LIBRARY imgui REQUIRED)
add_library(grocer_imgui INTERFACE)
target_include_directories(grocer_imgui SYSTEM INTERFACE ${IMGUI_INCLUDE_DIR} ${IMGUI_INCLUDE_DIR}/backends)
target_link_libraries(grocer_imgui INTERFACE ${IMGUI_LIBRARY} SDL2::SDL2 PkgConfig::EPOXY ${CMAKE_DL_LIBS})

# Shaped text (engine/text): HarfBuzz shapes, FriBidi orders, FreeType rasterises.
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
add_library(grocer_text_libs INTERFACE)
target_link_libraries(grocer_text_libs INTERFACE PkgConfig::HARFBUZZ PkgConfig::FRIBIDI PkgConfig::FREETYPE)

# Video (engine/video): FFmpeg's demuxers, decoders and scaler.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
add_library(grocer_video_libs INTERFACE)
target_link_libraries(grocer_video_libs INTERFACE PkgConfig::FFMPEG)

# cpp-httplib (libcpp-httplib-dev): loopback servers in tests only.
if(GROCER_BUILD_TESTS)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
