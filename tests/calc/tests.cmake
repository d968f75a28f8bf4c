# The calculation core: conversion tables, the reference model and the diagonal walk.
diag_add_gtest(calc_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TestConvert.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TestTextToIntegerModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TestSumDiagonals.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReferenceTextToInteger.h
  LIBS calc)

# Other areas may turn leak reports off (Qt keeps caches for the whole process);
# calc allocates only its own strings, so its tests keep leak checking on.
if(DIAG_SANITIZE)
  set(calc_leak_script ${CMAKE_CURRENT_BINARY_DIR}/calc_tests_leaks.cmake)
  file(WRITE ${calc_leak_script}
    "if(calc_tests_TESTS)\n"
    "  set_tests_properties(\${calc_tests_TESTS} PROPERTIES ENVIRONMENT \"ASAN_OPTIONS=detect_leaks=1\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${calc_leak_script})
endif()

