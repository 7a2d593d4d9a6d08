/*
 * Reads and fills the form's controls by their Qt type. Each function tries a line edit, then a
 * combo box (for reading or results, also a label) with qobject_cast, and leaves any other control
 * as it is.
 */
#include "form/FormFields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/Controls.h"

namespace formfields {


QString ShownText(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *box = qobject_cast<const QComboBox *>(control))
        return box->currentText();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return QString();
}

bool Takes(const QWidget *input, const QString &text)
{
    const auto *box = qobject_cast<const QComboBox *>(input);
    // Any control but a combo box takes any text, and so does an editable combo box; a fixed list
    // takes only an exact, case-sensitive item.
    return !box || box->isEditable() || box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

void ShowInput(QWidget *input, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(input)) {
        edit->setText(text);
    } else if (auto *box = qobject_cast<QComboBox *>(input)) {
        // A text with no item gives index -1, so no item is current; an editable list then still
        // shows the text.
        box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (box->isEditable())
            box->setEditText(text);
    }
}

void ShowOutput(QWidget *output, const QString &text)
{
    MarkStale(output, false);
    if (auto *box = qobject_cast<QLineEdit *>(output))
        SetOutputText(box, text);
    else if (auto *label = qobject_cast<QLabel *>(output))
        SetCaption(label, text);
}

}  // namespace formfields
