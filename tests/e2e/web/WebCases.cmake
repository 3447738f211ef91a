# The web page's end-to-end cases, e2e.web.<case>: every case that applies to it
# (upcbars_e2e.py --list --web), each in a headless Chromium of its own over a static server of
# its own on 127.0.0.1, against the site as the build leaves it (UPCBARS_WEB_SITE_DIR); and the same cases as e2e.web.zip.<case> against the
# site's ZIP unpacked into a sub-folder of a plain static host (packaging.web.unpack).
# The web platform names this file as its E2E entry (vcl/web/Platform.cmake).

# Where vcl/web/Site.cmake's upcbars_web_site() writes the program's site.
if(NOT DEFINED UPCBARS_WEB_SITE_DIR)
  set(UPCBARS_WEB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
endif()

# The harness's browser client is Debian's python3-websocket, for the system interpreter.
execute_process(COMMAND ${UPCBARS_E2E_PYTHON} -c "import websocket"
                RESULT_VARIABLE upcbars_no_websocket OUTPUT_QUIET ERROR_QUIET)
find_program(UPCBARS_CHROMIUM chromium)
if(upcbars_no_websocket OR NOT UPCBARS_CHROMIUM)
  message(STATUS "chromium or python3-websocket missing: the e2e.web cases are left out (scripts/setup installs both)")
  return()
endif()

upcbars_e2e_cases(e2e_web_cases --web)
set(upcbars_web_zip_host ${CMAKE_BINARY_DIR}/web-host)
set(upcbars_web_zip_folder apps/upcbars-${PROJECT_VERSION}-web/)
foreach(case IN LISTS e2e_web_cases)
  add_test(NAME e2e.web.${case}
           COMMAND ${UPCBARS_E2E_PYTHON} -B ${UPCBARS_E2E_HARNESS}
                   --web ${UPCBARS_WEB_SITE_DIR}
                   --artifacts ${CMAKE_CURRENT_BINARY_DIR}/artifacts-web
                   ${case})
  add_test(NAME e2e.web.zip.${case}
           COMMAND ${UPCBARS_E2E_PYTHON} -B ${UPCBARS_E2E_HARNESS}
                   --web ${upcbars_web_zip_host} --page ${upcbars_web_zip_folder}
                   --artifacts ${CMAKE_CURRENT_BINARY_DIR}/artifacts-web-zip
                   ${case})
  # A case's browser is a handful of processes, busy for a few seconds: counted as two cores, so
  # that a two-core machine runs one at a time and the ticks the cases time are not starved.
  set_tests_properties(e2e.web.${case} PROPERTIES TIMEOUT 90 LABELS "e2e;web" PROCESSORS 2)
  set_tests_properties(e2e.web.zip.${case} PROPERTIES TIMEOUT 90 LABELS "e2e;web;packaging" PROCESSORS 2
                       FIXTURES_REQUIRED upcbars_web_zip)
endforeach()

# The ZIP made as a user makes it (cpack, from the build's own CPack configuration), its name
# and contents checked, and unpacked into a folder of the host that the zip cases serve.
add_test(NAME packaging.web.unpack
         COMMAND ${UPCBARS_E2E_PYTHON} -B ${CMAKE_CURRENT_LIST_DIR}/unpack-zip
                 --build ${CMAKE_BINARY_DIR} --version ${PROJECT_VERSION}
                 --host ${upcbars_web_zip_host} --folder ${upcbars_web_zip_folder})
set_tests_properties(packaging.web.unpack PROPERTIES TIMEOUT 120 LABELS "packaging;web"
                     FIXTURES_SETUP upcbars_web_zip)
