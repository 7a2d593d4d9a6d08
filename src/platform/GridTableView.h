#pragma once
// The table view of a grid: its columns and the store that holds its
// records. A GridControl shows one; program code reaches the cells through
// DataController().

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "GridColumn.h"
#include "GridDataController.h"

class GridTableView : public QObject {
    Q_OBJECT

public:
    explicit GridTableView(QObject *parent = nullptr);

    // The same store for the life of the view; the view owns it.
    GridDataController *DataController() const { return dataController_; }

    // Appends a column (the next item index); existing records get its
    // default text. The view owns the column.
    GridColumn *CreateColumn(const QString &objectName, const QString &caption, int width,
                             GridColumn::Editor kind, const QStringList &items = {});
    const QList<GridColumn *> &Columns() const { return dataController_->columns(); }

private:
    GridDataController *dataController_;
};
