# The Windows program's end-to-end cases under Wine, e2e.wine.<case>: every case that applies to
# it (upcbars_e2e.py --list --windows), each on an X server of its own with openbox, all in one
# prefix whose desktop lives on a display of its own for the whole run (desktop; the fixture
# upcbars_wine_desktop, which the packaging tests share). Two small Windows programs serve them:
# one asks Windows where the window is, one keeps the desktop alive.

add_executable(upcbars_window_rects ${CMAKE_CURRENT_LIST_DIR}/WindowRects.cpp)
add_executable(upcbars_desktop_anchor WIN32 ${CMAKE_CURRENT_LIST_DIR}/DesktopAnchor.cpp)
foreach(helper IN ITEMS upcbars_window_rects upcbars_desktop_anchor)
  target_link_options(${helper} PRIVATE -municode)
endforeach()

if(NOT TARGET upcbars)
  return()
endif()

# Where Windows puts the window on screens of several sizes and resolutions, on X servers without a window
# manager (which would move the window inside by itself), each screen starting the server of a prefix of
# the test's own, apart from every other suite's.
add_test(NAME e2e.wine.screen_placement
         COMMAND ${UPCBARS_E2E_PYTHON} -B ${CMAKE_CURRENT_LIST_DIR}/screen-placement
                 ${CMAKE_CURRENT_BINARY_DIR}/wine-placement $<TARGET_FILE:upcbars> $<TARGET_FILE:upcbars_window_rects>)
set_tests_properties(e2e.wine.screen_placement PROPERTIES TIMEOUT 300 LABELS "e2e;wine")

# A second prefix beside the window tests' (wine/, tests/wine/prefix): its desktop process holds
# the prefix's one clipboard and is kept for the whole run, and the cases here fill and read that
# clipboard one at a time, while the window tests, four at a time, put pictures on theirs. One
# shared prefix would have those wait on every case, or race them for the clipboard.
set(UPCBARS_WINE_DESKTOP_DIR ${CMAKE_BINARY_DIR}/wine-desktop CACHE INTERNAL
    "The Wine prefix and desktop of the Windows program's end-to-end and packaging tests")
set(upcbars_wine_desktop ${CMAKE_CURRENT_LIST_DIR}/desktop)
add_test(NAME wine.desktop.setup
         COMMAND ${upcbars_wine_desktop} start ${UPCBARS_WINE_DESKTOP_DIR} $<TARGET_FILE:upcbars_desktop_anchor>)
add_test(NAME wine.desktop.stop COMMAND ${upcbars_wine_desktop} stop ${UPCBARS_WINE_DESKTOP_DIR})
set_tests_properties(wine.desktop.setup PROPERTIES FIXTURES_SETUP upcbars_wine_desktop TIMEOUT 300)
set_tests_properties(wine.desktop.stop PROPERTIES FIXTURES_CLEANUP upcbars_wine_desktop TIMEOUT 60)

# One at a time: the prefix has one clipboard, which cases fill and read, and a case's timing
# waits (menus, dialogs) are for a machine that is not starting three Wine programs at once.
# Other suites still run beside them.
upcbars_e2e_cases(e2e_wine_cases --windows)
foreach(case IN LISTS e2e_wine_cases)
  add_test(NAME e2e.wine.${case}
           COMMAND ${UPCBARS_E2E_PYTHON} -B ${UPCBARS_E2E_HARNESS}
                   --program $<TARGET_FILE:upcbars>
                   --wine ${UPCBARS_WINE_DESKTOP_DIR}
                   --window-rects $<TARGET_FILE:upcbars_window_rects>
                   --artifacts ${CMAKE_CURRENT_BINARY_DIR}/artifacts-wine
                   ${case})
  set_tests_properties(e2e.wine.${case} PROPERTIES TIMEOUT 60 LABELS "e2e;wine"
                       FIXTURES_REQUIRED upcbars_wine_desktop RESOURCE_LOCK upcbars_wine_desktop)
endforeach()
