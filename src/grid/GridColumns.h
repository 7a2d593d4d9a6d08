#pragma once
// The columns of a grid and the model that holds its records. A GridView
// shows one; program code reaches the cells through DataController().

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "grid/GridColumn.h"
#include "grid/GridModel.h"

class GridColumns : public QObject {
    Q_OBJECT

public:
    explicit GridColumns(QObject *parent = nullptr);

    // The same model for the life of the columns, which own it.
    GridModel *DataController() const { return model_; }

    // Appends a column (the next item index); existing records get its
    // default text. The columns own it.
    GridColumn *CreateColumn(const QString &objectName, const QString &caption, int width,
                             GridColumn::Editor kind, const QStringList &items = {});
    const QList<GridColumn *> &Columns() const { return model_->columns(); }

private:
    GridModel *model_;
};
