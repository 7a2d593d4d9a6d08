#pragma once
// One column of a grid, made and owned by its GridColumns: its header, how
// the user edits its cells, and what a record holds in it before anyone
// writes there.

#include <QObject>
#include <QString>
#include <QStringList>

class GridColumn : public QObject {
    Q_OBJECT

public:
    enum Editor {
        Text,       // free text of any length
        FixedList,  // one of items(), picked from a drop-down; nothing else
        Label       // read-only: shows what the program writes there
    };
    Q_ENUM(Editor)

    GridColumn(const QString &caption, int width, Editor editor, const QStringList &items,
               QObject *parent = nullptr)
        : QObject(parent),
          caption_(caption),
          width_(width),
          editor_(editor),
          items_(items),
          // A label column shows a computed figure; until the first
          // computation a record contributes nothing, so it reads "0". Every
          // other cell starts as the empty text, never as "no value".
          defaultText_(editor == Label ? QStringLiteral("0") : QStringLiteral(""))
    {
    }

    const QString &caption() const { return caption_; }
    int width() const { return width_; }
    Editor editor() const { return editor_; }
    const QStringList &items() const { return items_; }

    // The text of this column in a record that nobody has written yet.
    const QString &defaultText() const { return defaultText_; }

private:
    QString caption_;
    int width_;
    Editor editor_;
    QStringList items_;
    QString defaultText_;
};
