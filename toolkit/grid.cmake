# The string grid: our own cell widget on QAbstractScrollArea.
list(APPEND TOOLKIT_SOURCES
  CellStore.cpp CellStore.h
  TStringGrid.cpp TStringGrid.h)
