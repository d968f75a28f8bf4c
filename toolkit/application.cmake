# The application shell: the application object, its title and icon, the
# error box and the launch show state.
list(APPEND TOOLKIT_SOURCES
  ApplicationTitle.cpp ApplicationTitle.h
  ErrorDisplay.cpp ErrorDisplay.h
  LaunchShowState.cpp LaunchShowState.h
  ProgramIcon.cpp ProgramIcon.h
  SystemServices.cpp SystemServices.h
  TApplication.cpp TApplication.h
  icons/MAINICON.xpm)
