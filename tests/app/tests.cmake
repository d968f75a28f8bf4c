# The whole run as a process: a probe built like the program, whose form and
# main block can be told to fail, and the test that runs it offscreen.
add_executable(ShellProbe ${CMAKE_CURRENT_LIST_DIR}/ShellProbe.cpp)
target_link_libraries(ShellProbe PRIVATE toolkit)

diag_add_gtest(run_program_test GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunProgramTest.cpp
  LIBS Qt6::Core)
target_compile_definitions(run_program_test PRIVATE SHELL_PROBE="$<TARGET_FILE:ShellProbe>")
add_dependencies(run_program_test ShellProbe)
