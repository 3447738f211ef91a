# The site of a program of the browser build: its page, loader and
# WebAssembly, manifest, icons and a service worker that keeps them for
# offline use, every URL relative to the page.
#   upcbars_web_site(<target> SITE <folder> [ICON <path without suffix>])
# The icon is <path>-192.png and <path>-512.png. The page loads its program as
# upcbars.js, so every program of a site has that output name.
function(upcbars_web_site target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SITE;ICON" "")
  set(templates ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/site)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${arg_SITE} OUTPUT_NAME upcbars)
  # A page needs no Node code in its loader, and no file system: its layout
  # is compiled in and a saved file is a download. Setting up the loader's
  # file system took milliseconds of every start.
  target_link_options(${target} PRIVATE -sENVIRONMENT=web -sFILESYSTEM=0)
  set(icons "")
  if(arg_ICON)
    set(icons ${arg_ICON}-192.png ${arg_ICON}-512.png)
  endif()
  string(REPLACE ";" "|" listed "${icons}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSITE=${arg_SITE} -DTEMPLATES=${templates} "-DICONS=${listed}"
            "-DNAME=${PROJECT_NAME}" "-DDESCRIPTION=${PROJECT_DESCRIPTION}"
            -P ${templates}/make-site.cmake
    VERBATIM)
  file(GLOB template_files ${templates}/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${template_files} ${icons})
endfunction()
