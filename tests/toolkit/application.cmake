# The application shell's parts: title, error box, launch show state and the
# application object. The GUI flag runs them offscreen.
diag_add_gtest(application_test GUI
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ApplicationTitleTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ErrorDisplayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LaunchShowStateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramIconTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TApplicationTest.cpp
  LIBS toolkit)
