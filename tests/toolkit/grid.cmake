# The string grid on its own: its plain geometry and store, then the widget
# driven by real (offscreen) input events.
diag_add_gtest(GridModelTest
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GridAxisTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GridCellStoreTest.cpp
  LIBS toolkit)
diag_add_gtest(TStringGridTest GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TStringGridTest.cpp ${CMAKE_CURRENT_LIST_DIR}/TStringGridRandomTest.cpp
  LIBS toolkit Qt6::Widgets)
