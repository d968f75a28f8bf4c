# The main window as the program builds it, driven by real input events.
diag_add_gtest(WindowTest GUI
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Form1LayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Form1ActionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Form1InputTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Form1InputRoutingTest.cpp
  LIBS ui window_test_support)

# Under the sanitizers the window tests keep leak checking on, with only
# fontconfig's process-lifetime allocations suppressed. The script runs after
# the target's own discovery script, so it must be added after the target.
function(window_leak_checks target)
  if(NOT DIAG_SANITIZE)
    return()
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_leaks.cmake)
  file(WRITE ${script}
    "foreach(test IN LISTS ${target}_TESTS)\n"
    "  set_tests_properties(\${test} PROPERTIES ENVIRONMENT\n"
    "    \"QT_QPA_PLATFORM=offscreen;QT_ENABLE_HIGHDPI_SCALING=0;ASAN_OPTIONS=detect_leaks=1;"
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_FUNCTION_LIST_DIR}/lsan.supp\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
window_leak_checks(WindowTest)
