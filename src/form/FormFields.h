#pragma once
// The main window's fields as the desktop reads and fills them: the form's
// description is the core's (front_core/form.h: the inputs, the results in
// the order the rules write them, a bond record's cells); here is what Qt
// needs around it. cal, calfriends, the session, the generals' table and the
// window tests all go through this.
//
// Controls are named by their object names (Unit1.ui); TForm1 finds each
// once when it is made (TForm1::InputControl, TForm1::OutputControl).

#include <QString>

#include <string_view>

#include "front_core/form.h"

class QWidget;

namespace formfields {

using frontcore::BondCell;
using frontcore::BondCellCount;
using frontcore::BondLevel;
using frontcore::BondName;
using frontcore::BondPower;
using frontcore::BondValue;
using frontcore::Input;
using frontcore::InputFeeding;
using frontcore::InputKind;
using frontcore::kFirstCompared;
using frontcore::kInputs;
using frontcore::kNaming;
using frontcore::kOutputs;
using frontcore::Output;

// A text of the core as Qt holds it, every code unit as it is (Qt's UTF-16
// decoding would drop a leading U+FEFF and replace a lone surrogate).
inline QString Text(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

// What a control shows: a line edit's or a label's text, a combo box's
// current text.
QString ShownText(const QWidget *control);

// Whether `text` may be shown in an input: a drop-down list that takes no
// typing must hold it as an item.
bool Takes(const QWidget *input, const QString &text);

// Puts `text` into an input as the player would leave it: a list shows it,
// with the item it names (if any) current, so the list opens on it.
void ShowInput(QWidget *input, const QString &text);

// Shows a result, current: a box reads from its start, the total's label
// fits it.
void ShowOutput(QWidget *output, const QString &text);

}  // namespace formfields
