# How the browser build's suites run: each GoogleTest program is WebAssembly
# with a JavaScript loader, which ctest runs under Node through the tool
# chain's emulator (vcl/web/run-node, the web preset's
# CMAKE_CROSSCOMPILING_EMULATOR), so gtest_discover_tests lists and runs them
# as it does native ones. GoogleTest itself is compiled the way the suites
# are, throwing as they do.
foreach(library IN ITEMS gtest gtest_main gmock gmock_main)
  if(TARGET ${library})
    set_property(TARGET ${library} PROPERTY COMPILE_OPTIONS ${UPCBARS_WEB_EXCEPTION_FLAG})
  endif()
endforeach()
