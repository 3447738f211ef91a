# A platform part that shows nothing and writes down what the components ask
# of it: the recording platform of the components' tests, as a platform of
# the build of its own. Its tests are those every platform runs.
upcbars_platform(@NAME@)

function(upcbars_platform_executable target)
  add_executable(${target} ${ARGN})
endfunction()

# The layout as the bytes of a generated source, put among the recording
# platform's resources before the program's main() runs.
function(upcbars_platform_resources target)
  cmake_parse_arguments(arg "" "LAYOUT;ICON" "" ${ARGN})
  file(READ ${arg_LAYOUT} bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_layout.cpp)
  file(CONFIGURE OUTPUT ${source} @ONLY CONTENT [[
#include "vcl/@NAME@/RecordingPlatform.h"

namespace {
const char Layout[] = {@bytes@};
const bool Carried = [] {
    TestSupport::TRecordingPlatform::Instance().Resources["TFORM1"].assign(Layout, sizeof Layout);
    return true;
}();
} // namespace
]])
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_sources(${target} PRIVATE ${source})
  else()
    add_library(${target}_layout OBJECT ${source})
    target_link_libraries(${target}_layout PRIVATE vcl_components)
    target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${target}_layout>)
  endif()
endfunction()
