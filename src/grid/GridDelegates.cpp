#include "grid/GridDelegates.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "front_core/circle_file.h"
#include "grid/GridColumn.h"
#include "platform/ErrorMark.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"

namespace {

const GridColumn *columnOf(const QModelIndex &index)
{
    const auto *store = qobject_cast<const GridModel *>(index.model());
    return store ? store->column(index.column()) : nullptr;
}

std::u16string_view view(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())};
}

// Refuses an edit that takes the text past the cell's limit, whole, so that
// nothing typed or pasted is cut silently, and says why beside the cell; a
// text already longer (from an older session) may still be shortened.
class CellLength : public QValidator {
public:
    CellLength(QLineEdit *edit, const QString &caption) : QValidator(edit), edit_(edit), caption_(caption.toStdString())
    {
    }

    // The text the editor starts with, which may stay whatever its length.
    void keep(const QString &text) { kept_ = circlecsv::CharCount(view(text)); }

    State validate(QString &text, int &) const override
    {
        // The line edit holds the edit already; an Invalid answer undoes it.
        const std::size_t chars = circlecsv::CharCount(view(text));
        if (chars <= circlecsv::kMaxCellChars || chars <= kept_) {
            kept_ = std::min(kept_, chars);
            return Acceptable;
        }
        const QString why = QString::fromStdString(circlecsv::CellTooLong(caption_, chars)) + u'。';
        QToolTip::showText(edit_->mapToGlobal(QPoint(0, edit_->height())), why, edit_);
        return Invalid;
    }

private:
    QLineEdit *edit_;
    std::string caption_;
    mutable std::size_t kept_ = 0;
};

}  // namespace

QWidget *GridItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const GridColumn *column = columnOf(index);
    if (!column)
        return QStyledItemDelegate::createEditor(parent, option, index);
    switch (column->editor()) {
    case GridColumn::Text: {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        // A line edit stops at 32767 characters by default, silently; the
        // cell's own limit refuses and says so, beside the cell.
        edit->setMaxLength(std::numeric_limits<int>::max());
        edit->setValidator(new CellLength(edit, column->caption()));
        return edit;
    }
    case GridColumn::FixedList: {
        auto *list = new QComboBox(parent);
        list->setEditable(false);
        list->setFrame(false);
        list->addItems(column->items());
        return list;
    }
    case GridColumn::Label:
        break;
    }
    return nullptr;
}

void GridItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        if (auto *length = dynamic_cast<CellLength *>(const_cast<QValidator *>(edit->validator())))
            length->keep(text);
        edit->setText(text);
        return;
    }
    if (auto *list = qobject_cast<QComboBox *>(editor)) {
        // An empty cell, or a text the program wrote that is not an item,
        // shows no item picked; leaving the editor then changes nothing.
        list->setCurrentIndex(list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
        return;
    }
    if (auto *list = qobject_cast<QComboBox *>(editor)) {
        if (list->currentIndex() >= 0)
            model->setData(index, list->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GridItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A light band across the focused record keeps the user's place in a
    // long grid while the current cell alone carries the selection colour.
    const auto *view = qobject_cast<const QAbstractItemView *>(option->widget);
    if (view && view->currentIndex().row() == index.row() && !(option->state & QStyle::State_Selected)) {
        QColor band = option->palette.color(QPalette::Active, QPalette::Highlight);
        band.setAlpha(40);
        option->backgroundBrush = band;
    }
}

void GridItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const auto *grid = qobject_cast<const GridView *>(option.widget);
    if (!grid || grid->markedCell() != index)
        return;
    painter->save();
    QPen pen(ErrorFrameColor(), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
}
