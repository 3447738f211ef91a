# The site of a program of the browser build: its page, loader and
# WebAssembly, manifest, icons and a service worker that keeps them for
# offline use, in UPCBARS_WEB_SITE_DIR (<build>/site) unless told another
# folder, every URL relative to the page.
#   upcbars_web_site(<target> [SITE <folder>] MANIFEST <file> ICONS <png>...)
# The page loads its program as upcbars.js, so another program of a site (a
# test's) is given that output name.


function(upcbars_web_site target)
  set(upcbars_web_site_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/site)
  cmake_parse_arguments(PARSE_ARGV 1 site "" "SITE;MANIFEST" "ICONS")
  set(site ${UPCBARS_WEB_SITE_DIR})
  if(site_SITE)
    set(site ${site_SITE})
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site})
  # A page needs no Node code in its loader.
  target_link_options(${target} PRIVATE -sENVIRONMENT=web)
  set(files ${upcbars_web_site_dir}/index.html)
  foreach(file IN LISTS site_MANIFEST site_ICONS)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND files ${file})
  endforeach()
  string(REPLACE ";" "|" listed "${files}")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DSITE=${site} "-DFILES=${listed}" -DPROGRAM=$<TARGET_FILE_BASE_NAME:${target}>
            -DWORKER=${upcbars_web_site_dir}/sw.js -P ${upcbars_web_site_dir}/make-site.cmake
    VERBATIM)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${files} ${upcbars_web_site_dir}/sw.js
                                                             ${upcbars_web_site_dir}/make-site.cmake)
endfunction()
