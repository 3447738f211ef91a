# The Linux program's end-to-end cases, e2e.<case>: every case of the harness, each on an X
# server of its own.
upcbars_e2e_cases(e2e_cases)
foreach(case IN LISTS e2e_cases)
  add_test(NAME e2e.${case}
           COMMAND ${UPCBARS_E2E_PYTHON} -B ${UPCBARS_E2E_HARNESS}
                   --program $<TARGET_FILE:upcbars>
                   --artifacts ${CMAKE_CURRENT_BINARY_DIR}/artifacts
                   ${case})
  set_tests_properties(e2e.${case} PROPERTIES TIMEOUT 60 LABELS e2e)
endforeach()

# The README's pictures, taken by scripts/screenshot as its user takes them (into the build tree):
# the script runs the harness too, so a change to the harness that breaks it fails here.
add_test(NAME e2e.screenshot_script
         COMMAND ${UPCBARS_E2E_PYTHON} -B ${CMAKE_CURRENT_SOURCE_DIR}/check-screenshot
                 $<TARGET_FILE:upcbars> ${CMAKE_CURRENT_BINARY_DIR}/screenshot)
set_tests_properties(e2e.screenshot_script PROPERTIES TIMEOUT 120 LABELS e2e)
