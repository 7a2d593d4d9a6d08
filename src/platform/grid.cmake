# The friend grid: a data-grid layer over QTableView (store, table view,
# columns, in-place editors, control). Paths are relative to src/platform.
set(CPC_GRID_SOURCES
  GridColumn.h
  GridDataController.cpp GridDataController.h
  GridTableView.cpp GridTableView.h
  GridDelegates.cpp GridDelegates.h
  GridControl.cpp GridControl.h
  GridTransfer.cpp GridTransfer.h
)
