# A platform is one folder, vcl/<name>/: the platform part's sources, built by
# its CMakeLists.txt into vcl_<name> and the interface target upcbars_platform
# (what a program links for the components and the part beneath them), and
# its Platform.cmake, which tells the rest of the build everything else it
# asks of a platform. Platform.cmake opens with one call:
#
#   upcbars_platform(<name>
#     [SYSTEMS <system>...]       built by default where CMAKE_SYSTEM_NAME is one of these
#     [ALIASES <alias>...]        other names scripts/run --platform takes for it
#     [API_HEADERS <regex>...]    its API's headers, as an #include names them: refused in
#                                 the standard-C++ folders and in every other platform's
#     [RUNNER <file>]             how its programs' tests run when not natively (see below)
#     [TESTS <entry>...]          its own test suites, beside those every platform runs
#     [E2E <entry>...]            its end-to-end cases, over the harness of tests/e2e
#     [BENCHMARKS <entry>...]
#     [PACKAGES <entry>...]
#     [RUN_PRESET <preset>]       what scripts/run builds for it
#     [RUN_PROGRAM <path>]        the program in that preset's build tree
#     [RUN_LAUNCHER <file>]       what starts that program, when it does not start itself
#   )
#
# An entry is a folder (added as a subdirectory) or a .cmake file (included),
# relative to the top of the tree: TESTS from tests/CMakeLists.txt after the
# suites every platform runs, E2E from tests/e2e/CMakeLists.txt once the
# harness is known (upcbars_e2e_cases), BENCHMARKS and PACKAGES from the top
# level after the tests. The platforms the build knows are the names given
# to upcbars_read_platforms() in the top-level CMakeLists.txt. Everything in Platform.cmake after that call
# is read only when this platform is built, at the top of the build, before
# any folder: checks and options of the whole build, and the two functions
# through which app/ and the tests make programs:
#
#   upcbars_platform_executable(<target> <source>...)
#       an executable of the platform's kind (add_executable and whatever the
#       platform needs for a program with a window)
#   upcbars_platform_resources(<target> LAYOUT <file> [ICON <path without suffix>])
#       <target>, and every target linking it, carries the layout as the
#       resource TFORM1 and the icon (the platform picks its format by suffix)
#       as MAINICON
#
# A RUNNER file is included by tests/CMakeLists.txt before any suite. It may
# define upcbars_runner_discover_tests(<target> <prefix> <options>...), which
# registers a GoogleTest program's tests in place of gtest_discover_tests,
# upcbars_runner_check_suites(<dir>), called once every suite is registered,
# and set UPCBARS_RUNNER_FIXTURE to the ctest fixture every test of a program
# built here needs. The programs themselves run through the tool chain's
# CMAKE_CROSSCOMPILING_EMULATOR.

# Where upcbars_platform() stops reading a declaration: everywhere except at
# the one platform being built.
set(upcbars_platform_reading "")

macro(upcbars_platform name)
  cmake_parse_arguments(upcbars_declared "" "RUNNER;RUN_PRESET;RUN_PROGRAM;RUN_LAUNCHER"
                        "SYSTEMS;ALIASES;API_HEADERS;TESTS;E2E;BENCHMARKS;PACKAGES" ${ARGN})
  if(upcbars_declared_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE}: upcbars_platform(${name}) does not take "
                        "${upcbars_declared_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT CMAKE_CURRENT_LIST_FILE STREQUAL "${PROJECT_SOURCE_DIR}/vcl/${name}/Platform.cmake")
    message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE} declares the platform '${name}': "
                        "a platform is declared in vcl/${name}/Platform.cmake")
  endif()
  foreach(upcbars_field IN ITEMS SYSTEMS ALIASES API_HEADERS RUNNER TESTS E2E BENCHMARKS PACKAGES
                                 RUN_PRESET RUN_PROGRAM RUN_LAUNCHER)
    set_property(GLOBAL PROPERTY UPCBARS_PLATFORM_${name}_${upcbars_field} "${upcbars_declared_${upcbars_field}}")
  endforeach()
  if(NOT upcbars_platform_reading STREQUAL "${name}")
    return()
  endif()
endmacro()

# The value a platform declared: upcbars_platform_field(<variable> <platform> <FIELD>).
function(upcbars_platform_field variable platform field)
  get_property(value GLOBAL PROPERTY UPCBARS_PLATFORM_${platform}_${field})
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# Reads the declarations of the platforms named, picks the one to build
# (UPCBARS_PLATFORM, by default the one declared for the system built for),
# and reads the rest of its declaration.
macro(upcbars_read_platforms)
  set(UPCBARS_PLATFORMS ${ARGN})
  foreach(upcbars_name IN LISTS UPCBARS_PLATFORMS)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/vcl/${upcbars_name}/Platform.cmake)
      message(FATAL_ERROR "The platform '${upcbars_name}' has no vcl/${upcbars_name}/Platform.cmake")
    endif()
    include(${PROJECT_SOURCE_DIR}/vcl/${upcbars_name}/Platform.cmake)
  endforeach()
  set(upcbars_platform_default "")
  foreach(upcbars_name IN LISTS UPCBARS_PLATFORMS)
    upcbars_platform_field(upcbars_systems ${upcbars_name} SYSTEMS)
    if(NOT upcbars_platform_default AND CMAKE_SYSTEM_NAME IN_LIST upcbars_systems)
      set(upcbars_platform_default ${upcbars_name})
    endif()
  endforeach()
  string(REPLACE ";" ", " upcbars_names "${UPCBARS_PLATFORMS}")
  set(UPCBARS_PLATFORM "${upcbars_platform_default}" CACHE STRING "Platform part to build on: ${upcbars_names}")
  set_property(CACHE UPCBARS_PLATFORM PROPERTY STRINGS ${UPCBARS_PLATFORMS})
  if(NOT UPCBARS_PLATFORM)
    message(FATAL_ERROR "No platform part is declared for ${CMAKE_SYSTEM_NAME}: "
                        "set UPCBARS_PLATFORM to one of ${upcbars_names}")
  endif()
  if(NOT UPCBARS_PLATFORM IN_LIST UPCBARS_PLATFORMS)
    message(FATAL_ERROR "UPCBARS_PLATFORM is '${UPCBARS_PLATFORM}'; it must be one of ${upcbars_names}")
  endif()
  set(UPCBARS_PLATFORM_DIR ${PROJECT_SOURCE_DIR}/vcl/${UPCBARS_PLATFORM})
  set(upcbars_platform_reading ${UPCBARS_PLATFORM})
  include(${UPCBARS_PLATFORM_DIR}/Platform.cmake)
  set(upcbars_platform_reading "")
  foreach(upcbars_hook IN ITEMS upcbars_platform_executable upcbars_platform_resources)
    if(NOT COMMAND ${upcbars_hook})
      message(FATAL_ERROR "vcl/${UPCBARS_PLATFORM}/Platform.cmake defines no ${upcbars_hook}(); "
                          "cmake/Platforms.cmake says what it takes")
    endif()
  endforeach()
endmacro()

# Adds what the platform being built declared under FIELD (TESTS, E2E,
# BENCHMARKS, PACKAGES): folders as subdirectories, .cmake files included.
macro(upcbars_add_platform_entries field)
  upcbars_platform_field(upcbars_entries ${UPCBARS_PLATFORM} ${field})
  foreach(upcbars_entry IN LISTS upcbars_entries)
    if(upcbars_entry MATCHES "\\.cmake$")
      include(${PROJECT_SOURCE_DIR}/${upcbars_entry})
    elseif(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${upcbars_entry})
      add_subdirectory(${PROJECT_SOURCE_DIR}/${upcbars_entry} ${PROJECT_BINARY_DIR}/${upcbars_entry})
    else()
      message(FATAL_ERROR "vcl/${UPCBARS_PLATFORM}/Platform.cmake names ${field} ${upcbars_entry}, "
                          "which is neither a folder nor a .cmake file")
    endif()
  endforeach()
endmacro()

# Refuses, at configure time, every platform API's header (each platform's
# API_HEADERS and its own folder, vcl/<name>/) in the files of a folder and
# its subfolders (FLAT: the folder's own files alone), except the API of the
# platform named after EXCEPT. The
# standard-C++ folders have no such header on their include path, so this
# says so plainly rather than as a missing header at build time, and refuses
# the platform parts' own headers, which are on it.
#   upcbars_refuse_platform_includes(<folder> [FLAT] [EXCEPT <platform>])
function(upcbars_refuse_platform_includes folder)
  cmake_parse_arguments(arg "FLAT" "EXCEPT" "" ${ARGN})
  set(patterns "")
  foreach(platform IN LISTS UPCBARS_PLATFORMS)
    if(NOT platform STREQUAL arg_EXCEPT)
      upcbars_platform_field(headers ${platform} API_HEADERS)
      list(APPEND patterns "vcl/${platform}/[^>\"]*" ${headers})
    endif()
  endforeach()
  if(NOT patterns)
    return()
  endif()
  list(JOIN patterns "|" alternatives)
  if(arg_FLAT)
    file(GLOB files CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp)
  else()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.h ${folder}/*.cpp)
  endif()
  foreach(file IN LISTS files)
    file(STRINGS ${file} platform_includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${alternatives})[>\"]")
    if(platform_includes)
      if(arg_EXCEPT)
        set(own "the ${arg_EXCEPT} platform part's own API")
      else()
        set(own "standard C++")
      endif()
      message(FATAL_ERROR "${file} includes ${platform_includes}: ${folder} uses ${own} only")
    endif()
  endforeach()
endfunction()
