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
