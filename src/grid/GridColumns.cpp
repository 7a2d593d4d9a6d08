/*
 * Builds a grid's columns, each owned by this object and added to the one model, which pads every
 * existing record with the column's default text.
 */
#include "grid/GridColumns.h"

GridColumns::GridColumns(QObject *parent)
    : QObject(parent), model_(new GridModel(this))
{
}

GridColumn *GridColumns::CreateColumn(const QString &objectName, const QString &caption, int width,
                                      GridColumn::Editor kind, const QStringList &items)
{
    auto *column = new GridColumn(caption, width, kind, items, this);
    column->setObjectName(objectName);
    model_->appendColumn(column);
    return column;
}
