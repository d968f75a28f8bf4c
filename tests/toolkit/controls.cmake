# The window's controls and the form builder; the support library is shared
# with the tests of the main window.
add_library(window_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FormTestSupport.cpp ${CMAKE_CURRENT_LIST_DIR}/FormTestSupport.h)
target_include_directories(window_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(window_test_support PUBLIC toolkit Qt6::Widgets Qt6::Test)

diag_add_gtest(ControlsTest GUI
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TLabelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TEditTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TButtonTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TCheckBoxTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormBuilderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormTest.cpp
  LIBS toolkit window_test_support)
window_leak_checks(ControlsTest)
