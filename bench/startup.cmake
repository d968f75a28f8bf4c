# Whole-process start-up cost of the program against a bare Qt window program,
# measured by bench/startup/startup.sh under its own X server.
add_executable(bare_window ${CMAKE_CURRENT_LIST_DIR}/startup/bare_window.cpp)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)

find_package(X11 REQUIRED)
add_executable(startup_probe ${CMAKE_CURRENT_LIST_DIR}/startup/startup_probe.cpp)
target_link_libraries(startup_probe PRIVATE X11::X11)
set_target_properties(startup_probe PROPERTIES AUTOMOC OFF)

if(TARGET Dijagonale)
  add_custom_target(bench_startup
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/startup/startup.sh
            $<TARGET_FILE:startup_probe> $<TARGET_FILE:Dijagonale> $<TARGET_FILE:bare_window>
    DEPENDS startup_probe Dijagonale bare_window
    USES_TERMINAL
    COMMENT "Start-up time and peak memory of Dijagonale against bare_window")
endif()
