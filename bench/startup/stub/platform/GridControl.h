#pragma once
// Stands in for the program's grid in the baseline window: the generated
// form creates a GridControl, and here that is a plain table view.

#include <QTableView>

class GridControl : public QTableView {
public:
    using QTableView::QTableView;
};
