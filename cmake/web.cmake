# The web build's libraries: built once with Emscripten into DD_WEB_DEPS (tools/web/build_deps.sh)
# and named here under the same targets the native build gets from find_package.
set(DD_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Emscripten builds of the dependencies")
if(NOT EXISTS "${DD_WEB_DEPS}/stamps/headers")
  message(FATAL_ERROR "web: no dependencies in ${DD_WEB_DEPS}; run tools/web/build_deps.sh ${DD_WEB_DEPS}")
endif()

function(dd_web_lib target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(name ${ARGN})
    set(file "${DD_WEB_DEPS}/lib/lib${name}.a")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "web: ${file} missing; run tools/web/build_deps.sh ${DD_WEB_DEPS}")
    endif()
    list(APPEND libs "${file}")
  endforeach()
  target_link_libraries(${target} INTERFACE ${libs})
  target_include_directories(${target} SYSTEM INTERFACE "${DD_WEB_DEPS}/include")
endfunction()

dd_web_lib(box2d::box2d box2d)
dd_web_lib(SQLite::SQLite3 sqlite3)
dd_web_lib(PkgConfig::SDL2 SDL2_ttf SDL2_mixer SDL2_image freetype SDL2)
# SDL's headers are included as <SDL.h>; they must win over Emscripten's own SDL 1 emulation.
target_include_directories(PkgConfig::SDL2 BEFORE INTERFACE "${DD_WEB_DEPS}/include/SDL2")
# Natively SDL2 and its satellites load on first use and the engine takes only their headers;
# here they are linked in.
add_library(dd_sdl2_headers INTERFACE IMPORTED GLOBAL)
target_link_libraries(dd_sdl2_headers INTERFACE PkgConfig::SDL2)
dd_web_lib(glm::glm)
dd_web_lib(nlohmann_json::nlohmann_json)
# GoogleTest from Debian's own sources (the googletest package, which libgtest-dev brings),
# built here with the game's exception handling: a library built with the other kind cannot
# be linked in.
set(DD_GTEST_SOURCES /usr/src/googletest)
if(NOT EXISTS "${DD_GTEST_SOURCES}/googletest/src/gtest-all.cc")
  message(FATAL_ERROR "web: no GoogleTest sources in ${DD_GTEST_SOURCES} (apt: googletest)")
endif()
add_library(dd_web_gtest STATIC "${DD_GTEST_SOURCES}/googletest/src/gtest-all.cc"
            "${DD_GTEST_SOURCES}/googlemock/src/gmock-all.cc")
target_include_directories(dd_web_gtest SYSTEM PUBLIC "${DD_GTEST_SOURCES}/googletest/include"
                           "${DD_GTEST_SOURCES}/googlemock/include")
target_include_directories(dd_web_gtest PRIVATE "${DD_GTEST_SOURCES}/googletest" "${DD_GTEST_SOURCES}/googlemock")
target_compile_definitions(dd_web_gtest PUBLIC GTEST_HAS_PTHREAD=0)  # one thread
set_target_properties(dd_web_gtest PROPERTIES UNITY_BUILD OFF)
target_compile_options(dd_web_gtest PRIVATE -w)  # not our code: its warnings are not ours to fix
add_library(dd_web_gtest_main STATIC "${DD_GTEST_SOURCES}/googletest/src/gtest_main.cc")
target_compile_options(dd_web_gtest_main PRIVATE -w)
target_link_libraries(dd_web_gtest_main PUBLIC dd_web_gtest)
add_library(GTest::gtest ALIAS dd_web_gtest)
add_library(GTest::gmock ALIAS dd_web_gtest)
add_library(GTest::gtest_main ALIAS dd_web_gtest_main)
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)  # WebGL comes with the runtime
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # one thread in a page

# Emscripten's JS optimiser needs Debian's node-acorn, which a node not from Debian does not see.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The game throws and catches (the JSON loaders); Emscripten turns catching off unless asked.
# WebAssembly's own exceptions: the script kind wraps every call that may throw in a call out to
# the page and back, which made the page's start a tenth slower.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
# SDL's audio calls these from inline script, which cannot pull them in by itself.
# (The names start with "$", so they come from a file rather than through the shell.)
add_link_options("-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/library_funcs.json")
# The socket calls' script helpers need these two C functions kept.
add_link_options("-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs']")
set(GTest_FOUND TRUE)

# Programs run under node see the real file system, so tests and tools find content as natively.
# QUICK_LINK: a light optimisation pass at link time (the tests: wasm-opt -O3 costs ~20 s a link).
function(dd_web_node_program target)
  if("QUICK_LINK" IN_LIST ARGN)
    target_link_options(${target} PRIVATE -O1)
  endif()
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node
                      "--pre-js=${CMAKE_SOURCE_DIR}/tools/web/node_pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/node_pre.js")
endfunction()

# The page: content and fonts preloaded, prefs on IndexedDB, WebGL 2.
function(dd_web_page target)
  set(fonts "${CMAKE_BINARY_DIR}/web-fonts")
  file(MAKE_DIRECTORY "${fonts}")
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    configure_file("/usr/share/fonts/truetype/dejavu/${font}" "${fonts}/${font}" COPYONLY)
  endforeach()
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lidbfs.js -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','IDBFS']" -sINVOKE_RUN=0
    "--js-library=${CMAKE_SOURCE_DIR}/tools/web/page_library.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
    "--preload-file=${fonts}@/fonts")
  # Any change to content/ packs the data file again.
  file(GLOB_RECURSE content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content} "${CMAKE_SOURCE_DIR}/tools/web/page_library.js")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # The page around the program: written after every link, and whenever its own sources change.
  file(GLOB icons CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/icons/*")
  set(page_sources "${CMAKE_SOURCE_DIR}/tools/web/index.html" "${CMAKE_SOURCE_DIR}/tools/web/stamp_page.js"
      "${CMAKE_SOURCE_DIR}/tools/web/sw.js" "${CMAKE_SOURCE_DIR}/tools/web/manifest.webmanifest"
      "${CMAKE_SOURCE_DIR}/tools/web/page_options.js" "${CMAKE_SOURCE_DIR}/tools/web/page_store.js" ${icons})
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/index.html"
    COMMAND node "${CMAKE_SOURCE_DIR}/tools/web/stamp_page.js" "${CMAKE_BINARY_DIR}"
    DEPENDS ${target} ${page_sources}
    COMMENT "Writing the web page")
  add_custom_target(${target}_page ALL DEPENDS "${CMAKE_BINARY_DIR}/index.html")
endfunction()
