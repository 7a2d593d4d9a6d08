#pragma once
// The model behind a grid: records of text cells, addressed by record index
// and item index (the column's place, from 0). Program code reads and writes
// it through RecordCount/SetRecordCount/GetValue/SetValue; the view reaches
// the same cells through the item-model interface.
//
// Every cell always holds a text. There is no "no value" state: an emptied
// cell holds the empty text, and a fresh record holds each column's default
// text (GridColumn::defaultText).

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "number_text/errors.h"

class GridColumn;

// Raised for a record index outside the records: "RecordIndex out of range".
class EGridError : public numtext::Exception {
public:
    using numtext::Exception::Exception;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridModel(QObject *parent = nullptr);

    int RecordCount() const;
    // Afterwards exactly `count` records: the first ones are kept, new ones
    // are fresh. A negative count raises EGridError "RecordCount out of range".
    void SetRecordCount(int count);
    // Both raise EGridError "RecordIndex out of range" for a record index
    // outside 0 .. RecordCount() - 1, "ItemIndex out of range" for an item
    // index outside the columns. SetValue writes any text into any column,
    // read-only and list columns included, and the view shows it at once.
    QString GetValue(int recordIndex, int itemIndex) const;
    void SetValue(int recordIndex, int itemIndex, const QString &value);
    // A fresh record at `before` (0 .. RecordCount(); RecordCount() appends).
    void InsertRecord(int before);
    void DeleteRecord(int recordIndex);

    // Every record's cells, for going back to them later (undo).
    const QList<QStringList> &Records() const { return records_; }
    // Replaces every record; each must have one cell per column.
    void SetRecords(const QList<QStringList> &records);

    // The columns, in item-index order. They belong to the GridColumns; the
    // model only reads them.
    const QList<GridColumn *> &columns() const { return columns_; }
    GridColumn *column(int itemIndex) const;
    // Adds an item to every record, holding the column's default text.
    void appendColumn(GridColumn *column);

    // Whether a record's label cells (what the program computed from the
    // record) are current for the record as it stands; set by the grid's
    // owner, who knows the computation. A label cell that is not is drawn
    // struck through and described as "未更新" (kStaleDescription).
    using CurrentTest = std::function<bool(const QStringList &record)>;
    void setCurrentTest(CurrentTest test) { currentTest_ = std::move(test); }
    bool labelsCurrent(int recordIndex) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The user's edits: refused for label columns, and for list columns
    // unless the text is one of the items or the empty text.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    bool holds(const QModelIndex &index) const;
    QStringList freshRecord() const;
    void checkRecordIndex(int recordIndex) const;
    void checkItemIndex(int itemIndex) const;
    void store(int recordIndex, int itemIndex, const QString &text);

    QList<GridColumn *> columns_;
    QList<QStringList> records_;
    CurrentTest currentTest_;
};
