# End-to-end cases: the real program on a real X server (Xvfb + openbox), driven
# by xdotool and read over AT-SPI. Each case brings up and tears down its own
# display and buses; they run one at a time so that input never interleaves.
if(TARGET Dijagonale)
  set(E2E_CASES
    typical_use
    bad_diagonal_cell
    press_on_cell_at_start
    window_geometry_and_names
    close_with_bad_texts
    grid_current_cell
    large_texts
    repeated_errors)
  foreach(case IN LISTS E2E_CASES)
    add_test(NAME e2e_${case}
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run.sh $<TARGET_FILE:Dijagonale> ${case})
    set_tests_properties(e2e_${case} PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 180)
  endforeach()
endif()
