# The component tree, type information, fonts and the form reader are std C++
# and join vcl_core; the controls over Qt 6 Widgets are vcl_controls, the only
# Qt user of the project.
target_sources(vcl_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Classes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TypeInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormReader.cpp
)

find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(vcl_controls STATIC
  ${CMAKE_CURRENT_LIST_DIR}/QtBridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowSurface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Forms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StdCtrls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExtCtrls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormLoader.cpp
)
target_include_directories(vcl_controls PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# Qt stays private: the program above the layer never sees it.
target_link_libraries(vcl_controls PUBLIC vcl_core PRIVATE Qt6::Widgets)
