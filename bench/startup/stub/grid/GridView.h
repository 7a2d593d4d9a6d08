#pragma once
// Stands in for the program's grid in the baseline window: the generated
// form creates a GridView, and here that is a plain table view.

#include <QTableView>

class GridView : public QTableView {
public:
    using QTableView::QTableView;
};
