# The string grid: our own cell widget on QAbstractScrollArea, with its cell
# store and geometry as plain classes beside it.
list(APPEND TOOLKIT_SOURCES
  CellStore.cpp CellStore.h
  GridAccessible.cpp GridAccessible.h
  GridAxis.cpp GridAxis.h
  GridCellAccessible.cpp GridCellAccessible.h
  GridEditor.cpp GridEditor.h
  GridKeyMove.cpp GridKeyMove.h
  TStringGrid.cpp TStringGrid.h)
