# The main window as the program builds it, driven by real input events.
diag_add_gtest(WindowTest GUI
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Form1LayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Form1ActionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Form1InputTest.cpp
  LIBS ui window_test_support)
