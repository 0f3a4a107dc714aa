# The browser build (the `web` preset, Debian's emscripten): the same engine,
# game and window front end as the desktop's, compiled to WebAssembly and
# WebGL2, with the page in app/web/. This file sets the build up before the
# engine and game libraries (CMakeLists.txt); web_page.cmake makes the page
# after them. The C libraries come from tools/web/third_party.sh, built once
# into a cache outside the checkout, whose prefix KB_WEB_PREFIX names.

set(KB_WEB_PREFIX "" CACHE PATH "the prefix tools/web/third_party.sh printed")
set(KB_WEB_OUTPUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "where the page goes")
if(NOT EXISTS "${KB_WEB_PREFIX}/DONE")
  message(FATAL_ERROR "KB_WEB_PREFIX (${KB_WEB_PREFIX}) holds no finished library build: run tools/web/third_party.sh (make web does)")
endif()

# The one header-only library the code takes from the system, seen alone so
# that no other system header comes in.
set(KB_WEB_SYSTEM_HEADERS "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${KB_WEB_SYSTEM_HEADERS}")
file(CREATE_LINK /usr/include/nlohmann "${KB_WEB_SYSTEM_HEADERS}/nlohmann" SYMBOLIC)

# Clang 14 with this libc++, which has only <experimental/coroutine>, warns
# that it takes the coroutine traits from there (see platform/core/compat.h).
list(APPEND KB_WARNINGS -Wno-deprecated-experimental-coroutine)

# Exceptions are part of the game's error handling (bad content, bad input).
set(KB_WEB_FLAGS -fexceptions)
add_compile_options(${KB_WEB_FLAGS})
add_link_options(${KB_WEB_FLAGS})
include_directories(SYSTEM "${KB_WEB_PREFIX}/include" "${KB_WEB_PREFIX}/include/SDL2" "${KB_WEB_SYSTEM_HEADERS}")

# What the engine layer links with here, where the desktop's has its packages.
set(KB_WEB_PLATFORM_LIBRARIES "${KB_WEB_PREFIX}/lib/libsqlite3.a" "${KB_WEB_PREFIX}/lib/libmd.a")
