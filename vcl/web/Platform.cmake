# The browser platform part: the program as a web page, compiled to
# WebAssembly with Emscripten (the "web" preset); its standard-C++ suites run
# under Node, the page's own tests in a headless Chromium.
upcbars_platform(web
  SYSTEMS Emscripten
  ALIASES browser
  API_HEADERS "emscripten/[^>\"]*" "emscripten\\.h"
  RUNNER vcl/web/NodeTests.cmake
  TESTS tests/web
  E2E tests/e2e/web/WebCases.cmake
  BENCHMARKS bench/web
  PACKAGES packaging/web
  RUN_PRESET web
  RUN_PROGRAM site
  # Serves the site on 127.0.0.1 and opens it in the browser.
  RUN_LAUNCHER vcl/web/serve-site)

if(UPCBARS_SANITIZE)
  message(FATAL_ERROR "The sanitizers have no WebAssembly runtime here")
endif()

# Exceptions: Emscripten turns them off unless told (a throw would abort), and
# the layer reports every failure by one. "wasm" unwinds through WebAssembly's
# own exception handling (Chromium, Firefox, Safari 15.2 and Node 17 on run
# it); "js" through JavaScript, for older engines. Measured on the site, wasm
# sends 9.8 kB less and starts and scrolls the same (bench/PERFORMANCE.md).
set(UPCBARS_WEB_EXCEPTIONS wasm CACHE STRING "How the browser build throws: js or wasm")
set_property(CACHE UPCBARS_WEB_EXCEPTIONS PROPERTY STRINGS js wasm)
if(UPCBARS_WEB_EXCEPTIONS STREQUAL "wasm")
  set(UPCBARS_WEB_EXCEPTION_FLAG -fwasm-exceptions)
elseif(UPCBARS_WEB_EXCEPTIONS STREQUAL "js")
  set(UPCBARS_WEB_EXCEPTION_FLAG -fexceptions)
else()
  message(FATAL_ERROR "UPCBARS_WEB_EXCEPTIONS is '${UPCBARS_WEB_EXCEPTIONS}'; it must be js or wasm")
endif()
add_compile_options(${UPCBARS_WEB_EXCEPTION_FLAG})
# Memory grows as a picture or a long text needs it, rather than a fixed
# 16 MiB stopping the program.
add_link_options(${UPCBARS_WEB_EXCEPTION_FLAG} -sALLOW_MEMORY_GROWTH=1)

# WebAssembly's linker finds symbols in archives whatever their order and
# takes the GNU linker's group options for compatibility, so the suites'
# $<LINK_GROUP:RESCAN,...> works here as it does elsewhere.
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")

# GoogleTest, built from its sources for WebAssembly, which has no threads here.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)

# Where the program's site is put together (its page, loader, WebAssembly,
# manifest, icons, service worker): what the end-to-end cases, the packages
# and scripts/run serve.
set(UPCBARS_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)

include(${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Site.cmake)

#   upcbars_platform_executable(<target> <source>...)
# A page: the program, its loader and the site around it. The program called
# upcbars is the site of UPCBARS_WEB_SITE_DIR; any other (a test's) gets a
# site of its own, <binary dir>/<target>-site.
function(upcbars_platform_executable target)
  add_executable(${target} ${ARGN})
  if(target STREQUAL "upcbars")
    set(site ${UPCBARS_WEB_SITE_DIR})
  else()
    set(site ${CMAKE_CURRENT_BINARY_DIR}/${target}-site)
  endif()
  upcbars_web_site(${target} SITE ${site} ICON "${upcbars_web_icon}")
endfunction()

#   upcbars_platform_resources(<target> LAYOUT <file> [ICON <path without suffix>])
# The layout compiled in as bytes (EmbedResources.cmake), into every program
# linking <target>. The icon is the site's: <path>-192.png and <path>-512.png,
# the sizes a web app manifest names, for the programs made after this in the
# same folder.
function(upcbars_platform_resources target)
  cmake_parse_arguments(arg "" "LAYOUT;ICON" "" ${ARGN})
  upcbars_web_resources(${target} TFORM1 ${arg_LAYOUT})
  if(arg_ICON)
    get_filename_component(icon ${arg_ICON} ABSOLUTE)
    set(upcbars_web_icon ${icon} PARENT_SCOPE)
  endif()
endfunction()
