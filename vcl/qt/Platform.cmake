# The Qt 6 Widgets platform part: the Linux desktops (X11 and Wayland), and
# Qt's offscreen platform for the tests that need no display.
upcbars_platform(qt
  SYSTEMS Linux
  ALIASES linux
  # Qt's class headers (<QWidget>), its module folders (<QtCore/...>), its
  # platform abstraction (<qpa/...>) and the X server's protocol (xcb).
  API_HEADERS "Q[A-Za-z0-9]*" "Qt[A-Za-z]*/[^>\"]*" "qpa/[^>\"]*" "qt/[^>\"]*" "xcb/[^>\"]*" "X11/[^>\"]*"
  TESTS tests/qt tests/vcl/qt
  E2E tests/e2e/X11Cases.cmake
  BENCHMARKS bench
  PACKAGES packaging/linux
  RUN_PRESET release
  RUN_PROGRAM app/upcbars)

#   upcbars_platform_executable(<target> <source>...)
function(upcbars_platform_executable target)
  add_executable(${target} ${ARGN})
endfunction()

#   upcbars_platform_resources(<target> LAYOUT <file> [ICON <path without suffix>])
# As Qt resources, named as the program asks for them: the layout TFORM1, the
# icon MAINICON (in XPM, which Qt reads without an image library). Stored
# uncompressed: the layout is a few kilobytes, read once at start-up, and
# unpacking it would cost more than reading it.
function(upcbars_platform_resources target)
  cmake_parse_arguments(arg "" "LAYOUT;ICON" "" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Core)
  set_source_files_properties(${arg_LAYOUT} PROPERTIES QT_RESOURCE_ALIAS TFORM1)
  set(files ${arg_LAYOUT})
  if(arg_ICON)
    set_source_files_properties(${arg_ICON}.xpm PROPERTIES QT_RESOURCE_ALIAS MAINICON)
    list(APPEND files ${arg_ICON}.xpm)
  endif()
  qt_add_resources(${target} ${target}_resources PREFIX / FILES ${files} OPTIONS -no-compress)
endfunction()
