# Compiler and linker options of the browser build, for every target of it.
#
# Exceptions: Emscripten turns them off unless told (a throw would abort), and
# the layer reports every failure by one. "js" unwinds through JavaScript
# (any engine); "wasm" through WebAssembly's own exception handling (smaller
# and faster; Chromium and Node 20 run it).
set(UPCBARS_WEB_EXCEPTIONS js CACHE STRING "How the browser build throws: js or wasm")
set_property(CACHE UPCBARS_WEB_EXCEPTIONS PROPERTY STRINGS js wasm)
if(UPCBARS_WEB_EXCEPTIONS STREQUAL "wasm")
  set(upcbars_web_exception_flag -fwasm-exceptions)
elseif(UPCBARS_WEB_EXCEPTIONS STREQUAL "js")
  set(upcbars_web_exception_flag -fexceptions)
else()
  message(FATAL_ERROR "UPCBARS_WEB_EXCEPTIONS is '${UPCBARS_WEB_EXCEPTIONS}'; it must be js or wasm")
endif()
add_compile_options(${upcbars_web_exception_flag})
# Memory grows as a picture or a long text needs it, rather than a fixed
# 16 MiB stopping the program.
add_link_options(${upcbars_web_exception_flag} -sALLOW_MEMORY_GROWTH=1)
# WebAssembly's linker finds symbols in archives whatever their order and
# takes the GNU linker's group options for compatibility, so the suites'
# $<LINK_GROUP:RESCAN,...> works here as it does elsewhere.
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)
set(CMAKE_CXX_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")

# Where the program's site is put together (its page, loader, WebAssembly,
# manifest, icons, service worker): what the end-to-end cases, the packages
# and scripts/run serve.
set(UPCBARS_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
