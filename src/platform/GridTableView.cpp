/*
 * Builds the view's data controller as its child. Each column it creates is owned by the view and
 * appended to that controller as the next item.
 */
#include "GridTableView.h"

GridTableView::GridTableView(QObject *parent)
    : QObject(parent), dataController_(new GridDataController(this))
{
}

GridColumn *GridTableView::CreateColumn(const QString &objectName, const QString &caption, int width,
                                        GridColumn::Editor kind, const QStringList &items)
{
    auto *column = new GridColumn(caption, width, kind, items, this);
    column->setObjectName(objectName);
    dataController_->appendColumn(column);
    return column;
}
