# The browser build's libraries, built from the distribution's source packages by scripts/web
# into one sysroot (VELMORA_WEB_SYSROOT), under the same target names as the desktop's.
set(VELMORA_WEB_SYSROOT "" CACHE PATH "Where scripts/web installed the libraries for the browser")
if(NOT EXISTS "${VELMORA_WEB_SYSROOT}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in VELMORA_WEB_SYSROOT; build with scripts/web")
endif()
set(web_include "${VELMORA_WEB_SYSROOT}/include")
set(web_lib "${VELMORA_WEB_SYSROOT}/lib")

# Exceptions stay catchable: a few parsers catch what the JSON reader throws on bad input.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The tasks' awaiters hand over to the next coroutine directly, which on wasm is a tail call.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/libcxx13.h")

add_library(web_threads INTERFACE)
add_library(Threads::Threads ALIAS web_threads)

add_library(web_json INTERFACE)
target_include_directories(web_json SYSTEM INTERFACE "${web_include}")
add_library(nlohmann_json::nlohmann_json ALIAS web_json)

add_library(web_zip INTERFACE)
target_include_directories(web_zip SYSTEM INTERFACE "${web_include}")
target_link_libraries(web_zip INTERFACE "${web_lib}/libzip.a" "${web_lib}/libz.a")
add_library(PkgConfig::LIBZIP ALIAS web_zip)

add_library(web_png INTERFACE)
target_include_directories(web_png SYSTEM INTERFACE "${web_include}")
target_link_libraries(web_png INTERFACE "${web_lib}/libpng16.a" "${web_lib}/libz.a")
add_library(PNG::PNG ALIAS web_png)

add_library(web_jpeg INTERFACE)
target_include_directories(web_jpeg SYSTEM INTERFACE "${web_include}")
target_link_libraries(web_jpeg INTERFACE "${web_lib}/libjpeg.a")
add_library(JPEG::JPEG ALIAS web_jpeg)

add_library(web_freetype INTERFACE)
target_include_directories(web_freetype SYSTEM INTERFACE "${web_include}/freetype2")
target_link_libraries(web_freetype INTERFACE "${web_lib}/libfreetype.a")
add_library(PkgConfig::FREETYPE ALIAS web_freetype)

add_library(web_sdl INTERFACE)
target_include_directories(web_sdl SYSTEM INTERFACE "${web_include}/SDL2")
target_link_libraries(web_sdl INTERFACE "${web_lib}/libSDL2_ttf.a" "${web_lib}/libSDL2.a"
                      web_freetype)
add_library(PkgConfig::SDL2 ALIAS web_sdl)

set(STB_INCLUDE_DIR "${web_include}/stb")
