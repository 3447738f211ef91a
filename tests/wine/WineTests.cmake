# The Windows platform's runner (RUNNER in vcl/win32/Platform.cmake): its
# tests run under Wine, all in one prefix in the build tree (wine/), which a
# fixture prepares once before them and stops after them. tests/wine/run, the
# tool chain's emulator, runs each program there: it finds the prefix from the
# program's place in the build tree.
set(UPCBARS_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
set(upcbars_wine_prefix ${CMAKE_CURRENT_LIST_DIR}/prefix)

add_test(NAME wine.prefix.setup COMMAND ${upcbars_wine_prefix} setup ${UPCBARS_WINE_DIR})
add_test(NAME wine.prefix.stop COMMAND ${upcbars_wine_prefix} stop ${UPCBARS_WINE_DIR})
set_tests_properties(wine.prefix.setup PROPERTIES FIXTURES_SETUP upcbars_wine TIMEOUT 300)
set_tests_properties(wine.prefix.stop PROPERTIES FIXTURES_CLEANUP upcbars_wine TIMEOUT 60)
set(UPCBARS_RUNNER_FIXTURE upcbars_wine)

# Listed when ctest starts (PRE_TEST), not after linking: listing a program
# means running it under Wine, which the build must not need. The first
# listing after a build may wait for the prefix to be made. PROPERTIES given
# among the options are kept, the fixture's added to them.
function(upcbars_runner_discover_tests target prefix)
  gtest_discover_tests(${target}
    TEST_PREFIX "${prefix}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 300
    ${ARGN}
    PROPERTIES FIXTURES_REQUIRED ${UPCBARS_RUNNER_FIXTURE})
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  list(GET includes -1 include)
  set_property(GLOBAL APPEND PROPERTY UPCBARS_WINE_SUITE_FILES ${include})
endfunction()

# A suite given to gtest_discover_tests directly would run Wine while
# building, and its tests outside the fixture, where the prefix's set-up
# replaces the very server they run on: refused, naming the folder.
function(upcbars_runner_check_suites dir)
  get_property(includes DIRECTORY ${dir} PROPERTY TEST_INCLUDE_FILES)
  get_property(ours GLOBAL PROPERTY UPCBARS_WINE_SUITE_FILES)
  foreach(include IN LISTS includes)
    if(NOT include IN_LIST ours)
      message(FATAL_ERROR "${dir} gives a GoogleTest suite to gtest_discover_tests (${include}); "
                          "register it with upcbars_discover_tests(<target> <prefix>) of tests/CMakeLists.txt, "
                          "which runs it under Wine in the Windows build")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    upcbars_runner_check_suites(${subdir})
  endforeach()
endfunction()
