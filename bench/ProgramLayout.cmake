# bench_layout: the program's layout for the floors that build it by hand,
# read at run time from app/Unit1.dfm through the layer's parser (vcl_core).
# The file's text is taken in when CMake runs, and CMake runs again when it
# changes. Included by bench/ and bench/win32/.
if(NOT TARGET bench_layout)
  set(upcbars_layout_file ${PROJECT_SOURCE_DIR}/app/Unit1.dfm)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${upcbars_layout_file})
  file(READ ${upcbars_layout_file} PROGRAM_LAYOUT_TEXT)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/ProgramLayoutText.h.in
                 ${PROJECT_BINARY_DIR}/bench-generated/bench/ProgramLayoutText.h @ONLY)
  add_library(bench_layout STATIC ${CMAKE_CURRENT_LIST_DIR}/ProgramLayout.cpp)
  target_include_directories(bench_layout PUBLIC ${PROJECT_BINARY_DIR}/bench-generated)
  target_link_libraries(bench_layout PUBLIC vcl_core barcode)
endif()
