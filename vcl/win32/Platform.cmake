# The Windows API platform part: the Windows program, cross-built with
# mingw-w64 (the "windows" presets) and tested under Wine.
upcbars_platform(win32
  SYSTEMS Windows
  ALIASES windows
  # The system's headers that this part includes, and those of their kind
  # (<windows.h>, <winuser.h>, <commctrl.h>, <shlobj.h>, <ole2.h>, ...).
  API_HEADERS "[Ww]indows[a-z]*\\.h" "[Ww]in[a-z]+\\.h" "comm[a-z]+\\.h" "sh[a-z]+\\.h" "ole[a-z0-9]*\\.h"
              "objbase\\.h" "objidl\\.h" "knownfolders\\.h" "uxtheme\\.h" "dwmapi\\.h" "uuids?\\.h"
  # Each test program under Wine, in one prefix of the build tree.
  RUNNER tests/wine/WineTests.cmake
  TESTS tests/win32 tests/wine
  E2E tests/e2e/wine/WineCases.cmake
  BENCHMARKS bench/win32
  PACKAGES packaging/windows
  RUN_PRESET windows-release
  RUN_PROGRAM app/upcbars.exe
  # In a Wine prefix of the build tree's own, on the caller's display.
  RUN_LAUNCHER tests/wine/run)

if(UPCBARS_SANITIZE)
  message(FATAL_ERROR "The sanitizers are Linux-only here: mingw-w64 has no runtime for them")
endif()

# The resource compiler of the tool chain (windres).
enable_language(RC)

# A Windows program's sections start on page boundaries in its file too, so
# that Wine can map them rather than read them into memory of the process;
# and the optimised one carries no debugging sections (those of the C++
# runtime linked in), which lie inside the program's image and would be
# loaded with it.
add_link_options(-Wl,--file-alignment=4096 $<$<CONFIG:Release>:-Wl,--strip-debug>)

# The program's code in the order it is needed: what runs from the start until the window is
# up and waiting lies first, in the section .tstart, the rest after it in .tlater
# (startup-order.ld, an addition to the linker's own script written by
# bench/win32/order-startup-code). Wine maps the image from its file and the kernel maps in
# the 64 KiB around every page the program touches, so start-up code spread across the whole
# of .text made all of it resident.
set(UPCBARS_WIN32_CODE_ORDER ${CMAKE_CURRENT_LIST_DIR}/startup-order.ld
    CACHE FILEPATH "The linker script that places the Windows program's start-up code first")
# A build that notes which code the program runs as it starts (bench/win32/FirstTouches.cpp):
# every function on a page of its own, and a linker map beside each program.
option(UPCBARS_WIN32_FIRST_TOUCHES "Note the code each Windows program runs (bench/win32/order-startup-code)" OFF)
if(UPCBARS_WIN32_FIRST_TOUCHES)
  add_compile_options(-falign-functions=4096)
  add_library(upcbars_first_touches OBJECT ${PROJECT_SOURCE_DIR}/bench/win32/FirstTouches.cpp)
  target_compile_options(upcbars_first_touches PRIVATE -fno-function-sections)
endif()

#   upcbars_platform_executable(<target> <source>...)
# A 64-bit program of the GUI subsystem, with no console of its own.
function(upcbars_platform_executable target)
  add_executable(${target} WIN32 ${ARGN})
  target_link_options(${target} PRIVATE "-Wl,-T,${UPCBARS_WIN32_CODE_ORDER}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${UPCBARS_WIN32_CODE_ORDER})
  if(UPCBARS_WIN32_FIRST_TOUCHES)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:upcbars_first_touches>)
    target_link_options(${target} PRIVATE "-Wl,-Map,$<TARGET_FILE:${target}>.map")
  endif()
endfunction()

#   upcbars_platform_resources(<target> LAYOUT <file> [ICON <path without suffix>])
# Windows resources compiled by windres (Program.rc.in): the layout, the icon
# (.ico), the manifest and the version information. A library carries them as
# an object that every program linking it links, so that the window tests
# load the very same TFORM1 as the program.
function(upcbars_platform_resources target)
  cmake_parse_arguments(arg "" "LAYOUT;ICON" "" ${ARGN})
  get_filename_component(upcbars_layout ${arg_LAYOUT} ABSOLUTE)
  set(depends ${upcbars_layout} ${UPCBARS_PLATFORM_DIR}/Program.manifest)
  set(upcbars_icon_line "")
  if(arg_ICON)
    get_filename_component(icon ${arg_ICON}.ico ABSOLUTE)
    set(upcbars_icon_line "MAINICON ICON \"${icon}\"")
    list(APPEND depends ${icon})
  endif()
  set(upcbars_manifest ${UPCBARS_PLATFORM_DIR}/Program.manifest)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${UPCBARS_PLATFORM_DIR}/Program.rc.in ${script} @ONLY)
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${depends}")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE ${script})
  else()
    add_library(${target}_resources OBJECT ${script})
    target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${target}_resources>)
  endif()
endfunction()
