# The whole run as a process: a probe built like the program, whose form and
# main block can be told to fail, and the test that runs it offscreen.
add_executable(ShellProbe ${CMAKE_CURRENT_LIST_DIR}/ShellProbe.cpp)
target_link_libraries(ShellProbe PRIVATE toolkit)

diag_add_gtest(run_program_test GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunProgramTest.cpp
  LIBS Qt6::Core)
target_compile_definitions(run_program_test PRIVATE SHELL_PROBE="$<TARGET_FILE:ShellProbe>")
add_dependencies(run_program_test ShellProbe)

# The same probe on a real X server with a window manager, where the window
# manager decides what the show states and the task-bar entry look like.
find_program(DIAG_XVFB Xvfb)
find_program(DIAG_OPENBOX openbox)
find_program(DIAG_XDOTOOL xdotool)
find_program(DIAG_WMCTRL wmctrl)
find_program(DIAG_XPROP xprop)
if(DIAG_XVFB AND DIAG_OPENBOX AND DIAG_XDOTOOL AND DIAG_WMCTRL AND DIAG_XPROP)
  add_test(NAME shell_x11_show_states
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/x11_show_states.sh $<TARGET_FILE:ShellProbe>)
  set_tests_properties(shell_x11_show_states PROPERTIES RUN_SERIAL TRUE TIMEOUT 120)
endif()
