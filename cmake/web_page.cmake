# The browser page, after the engine and game libraries (CMakeLists.txt):
# the runner and the window front end, and the page made of them.

file(GLOB KB_APP_SOURCES CONFIGURE_DEPENDS app/*.cpp app/window/*.cpp)
list(REMOVE_ITEM KB_APP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/app/main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/app/window/play.cpp)
add_library(kb_app STATIC ${KB_APP_SOURCES})
target_include_directories(kb_app PUBLIC app)
target_compile_options(kb_app PRIVATE ${KB_WARNINGS})
target_link_libraries(kb_app PUBLIC kb_game)

# The page: index.html from the shell, the .js and .wasm beside it, and the
# content and the font in one preloaded data file.
set(KB_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
add_executable(kerbside_web app/web/web_main.cpp)
set_target_properties(kerbside_web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY "${KB_WEB_OUTPUT}")
target_compile_options(kerbside_web PRIVATE ${KB_WARNINGS})
target_link_libraries(kerbside_web PRIVATE kb_app
  "${KB_WEB_PREFIX}/lib/libSDL2_ttf.a" "${KB_WEB_PREFIX}/lib/libfreetype.a"
  "${KB_WEB_PREFIX}/lib/libSDL2_image.a" "${KB_WEB_PREFIX}/lib/libSDL2.a" "${KB_WEB_PREFIX}/lib/libz.a")
target_link_options(kerbside_web PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
  -sFETCH=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
  # Debian's emscripten 3.1.6 cannot run its HTML minifier (it passes it a list).
  -sMINIFY_HTML=0
  # SDL2's sound calls these from its own JavaScript (it resumes the sound on a gesture).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/app/web/library_functions.json"
  "SHELL:--shell-file ${CMAKE_CURRENT_SOURCE_DIR}/app/web/shell.html"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${KB_WEB_FONT}@${KB_WEB_FONT}")
# The licences of what the page is built from go beside it.
add_custom_command(TARGET kerbside_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory "${KB_WEB_OUTPUT}/licenses"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${KB_WEB_PREFIX}/licenses" "${KB_WEB_OUTPUT}/licenses"
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-dejavu-core/copyright "${KB_WEB_OUTPUT}/licenses/fonts-dejavu-core.txt"
  VERBATIM)

# The data file is made at link time: a changed scene or sound links again.
file(GLOB_RECURSE KB_WEB_CONTENT CONFIGURE_DEPENDS content/*)
set_property(TARGET kerbside_web APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/app/web/shell.html" ${KB_WEB_CONTENT})
