#include "Unit1.h"

#include "form/CircleFileFormat.h"
#include "front_core/calculation.h"
#include "number_text/number_text.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/LocaleFormat.h"
#include "platform/ErrorMark.h"
#include "rules/friend_circle.h"
#include "rules/personal_power.h"

#include <QApplication>
#include <QCompleter>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QShowEvent>

#include <array>
#include <limits>
#include <string_view>
#include <vector>

TForm1 *Form1 = nullptr;

namespace {

using namespace formfields;

QString ToQString(const std::u16string &text) { return Text(text); }

// Speed (start-up benchmark, first frame within 1.25x the bare form): the
// controls are made in the window's font, so that none is laid out twice.
// The generated form builds each page without a parent and hands it to the
// page control last; a font set on the window afterwards would reach every
// control as a change (and make the drop-down list of every combo box before
// anyone opens one). So the font is also the application's meanwhile.
void SetUpInFont(TForm1 *form, const QFont &font)
{
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(font);
    form->setFont(font);
    form->setupUi(form);
    QApplication::setFont(applicationFont);
}

// A calculation's handler, run inside the application's guard: anything
// unexpected that leaves it goes to the error box as well, and calculated()
// follows either way.
template <class Handler>
auto Guarded(TForm1 *form, Handler handler)
{
    return [form, handler] {
        Application->Guard([form, handler] { (form->*handler)(); });
        emit form->calculated();
    };
}

}  // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
{
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPixelSize(11);
    SetUpInFont(this, windowFont);
    Form1 = this;

    for (std::size_t n = 0; n < kInputs.size(); ++n)
        inputs_[n] = findChild<QWidget *>(Text(kInputs[n].object));
    for (std::size_t n = 0; n < kOutputs.size(); ++n)
        outputs_[n] = findChild<QWidget *>(Text(kOutputs[n].object));

    cxGrid1TableView1 = cxGrid1->columns();
    cxGrid1TableView1->setObjectName(QStringLiteral("cxGrid1TableView1"));
    cxGrid1TableView1Column1 = cxGrid1TableView1->CreateColumn(
        QStringLiteral("cxGrid1TableView1Column1"), Text(frontcore::kBondCaptions[BondName]), 64, GridColumn::Text);
    cxGrid1TableView1Column2 = cxGrid1TableView1->CreateColumn(
        QStringLiteral("cxGrid1TableView1Column2"), Text(frontcore::kBondCaptions[BondPower]), 98, GridColumn::Text);
    QStringList levels;
    for (const std::u16string_view level : rules::BondLevelTexts())
        levels << QString::fromUtf16(level.data(), qsizetype(level.size()));
    cxGrid1TableView1Column3 = cxGrid1TableView1->CreateColumn(
        QStringLiteral("cxGrid1TableView1Column3"), Text(frontcore::kBondCaptions[BondLevel]), 68, GridColumn::FixedList, levels);
    cxGrid1TableView1Column4 = cxGrid1TableView1->CreateColumn(
        QStringLiteral("cxGrid1TableView1Column4"), Text(frontcore::kBondCaptions[BondValue]), 64, GridColumn::Label);
    cxGrid1->setFileFormat(CircleFileFormat([this] { return Edit1->text(); }));
    // A value the circle's calculation would not give its record as it
    // stands is drawn out of date.
    cxGrid1TableView1->DataController()->setCurrentTest([](const QStringList &cells) {
        frontcore::CircleRecord record;
        for (int cell = 0; cell < BondCellCount && cell < cells.size(); ++cell)
            record[std::size_t(cell)] = cells[cell].toStdU16String();
        return frontcore::ValueCurrent(record, FormatSettings);
    });

    applyPlatformLook();

    ClickOnEnter(Button1);
    ClickOnEnter(Button2);
    new PageSwitchKeys(PageControl1);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm1::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm1::Button2Click));
    connect(PageControl1, &QTabWidget::currentChanged, this, Guarded(this, &TForm1::PageControl1Change));
    // F9 and Ctrl+Enter press the shown page's Calculation from anywhere on
    // it; Enter alone stays the boxes' and the grid's.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return),
                                     QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] {
            // A cell being typed into counts, as it does for a click.
            cxGrid1->commitEdit();
            (PageControl1->currentIndex() == 0 ? Button2 : Button1)->click();
        });
    // Imported and pasted records get their values at once, so the value
    // column never shows anything the calculation did not compute.
    connect(cxGrid1, &GridView::recordsReplaced, this, Guarded(this, &TForm1::Button1Click));
}

void TForm1::applyPlatformLook()
{
    // The total is shown by a label, large and bold.
    auto *total = qobject_cast<QLabel *>(outputs_[rules::TotalPower]);
    QFont totalFont(QStringLiteral("Tahoma"));
    totalFont.setPixelSize(35);
    totalFont.setBold(true);
    total->setFont(totalFont);
    total->adjustSize();

    // Qt's Windows styles cut off the upper half of a group box's title above
    // 100 % display scale (it shows under Wine at 200 %, in a window of a
    // group box alone too); a style sheet that only names the title has it
    // laid out whole, and changes nothing else.
    if (style()->inherits("QWindowsStyle"))
        for (QGroupBox *box : findChildren<QGroupBox *>())
            box->setStyleSheet(QStringLiteral("QGroupBox::title { }"));

    for (QWidget *panel : {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Panel2)}) {
        panel->setBackgroundRole(QPalette::Midlight);
        panel->setAutoFillBackground(true);
    }

    // The results, each with the caption beside it, for reading and copying.
    auto *results = new ResultsCopy(this, Edit1);
    for (std::size_t n = 0; n < kOutputs.size(); ++n) {
        if (auto *box = qobject_cast<QLineEdit *>(outputs_[n]))
            SetUpOutputBox(box);
        results->add(findChild<QLabel *>(Text(kOutputs[n].caption)), outputs_[n]);
    }
    new KeepInsideWindow(total);

    for (std::size_t n = 0; n < kInputs.size(); ++n)
        if (kInputs[n].kind == InputKind::Text)
            CentreChineseText(static_cast<QLineEdit *>(inputs_[n]));

    // A box the player types in takes kMaxInputChars, as the page's do;
    // one the program fills takes any length (Edit14 shows Edit10's text).
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setMaxLength(std::numeric_limits<int>::max());
    for (QWidget *input : inputs_) {
        auto *list = qobject_cast<QComboBox *>(input);
        if (auto *edit = list ? list->lineEdit() : qobject_cast<QLineEdit *>(input))
            edit->setMaxLength(int(frontcore::kMaxInputChars));
    }

    // Lists that take typing (the aptitudes) complete typed text from their
    // items, but only with the exact case: a typed "s" must stay "s", which
    // counts as no grade. One that starts with no item selected shows its
    // initial text typed in (the form's definition cannot say so).
    for (std::size_t n = 0; n < kInputs.size(); ++n)
        if (auto *box = qobject_cast<QComboBox *>(inputs_[n]); box && box->isEditable()) {
            box->completer()->setCaseSensitivity(Qt::CaseSensitive);
            if (box->currentIndex() < 0)
                box->setEditText(Text(kInputs[n].initial));
        }

    Button1->raise();
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        Application->Guard([this] { FormShow(); });
        emit firstShown();
    }
}

void TForm1::FormShow()
{
    GridModel *controller = cxGrid1TableView1->DataController();
    controller->SetRecordCount(frontcore::kInitialBonds);
    for (int i = 0; i < frontcore::kInitialBonds; ++i)
        for (int cell = 0; cell < BondCellCount; ++cell)
            controller->SetValue(i, cell, Text(frontcore::kFreshBond[cell]));
}

void TForm1::Button1Click() { calfriends(); }

void TForm1::PageControl1Change() { calfriends(); }

void TForm1::Button2Click() { cal(); }

// Gathers the page's texts and the circle, and shows what the core gives
// back: the results reached, in order, the others drawn out of date, the
// notes beside their boxes, then the error that stopped the run, after
// which the box, or the circle's record, whose text stopped it is pointed at.
void cal()
{
    TForm1 &f = *Form1;
    std::vector<std::u16string> inputs;
    for (std::size_t n = 0; n < kInputs.size(); ++n)
        inputs.push_back(ShownText(f.InputControl(n)).toStdU16String());
    const GridModel *controller = f.cxGrid1TableView1->DataController();
    std::vector<frontcore::CircleRecord> circle(std::size_t(controller->RecordCount()));
    for (std::size_t i = 0; i < circle.size(); ++i)
        for (int cell = 0; cell < BondCellCount; ++cell)
            circle[i][std::size_t(cell)] = controller->GetValue(int(i), cell).toStdU16String();

    const frontcore::PersonalRun run = frontcore::RunPersonal(inputs, circle, FormatSettings);

    for (std::size_t n = 0; n < run.texts.size(); ++n)
        ShowOutput(f.OutputControl(n), ToQString(run.texts[n]));
    for (std::size_t n = run.texts.size(); n < kOutputs.size(); ++n)
        MarkStale(f.OutputControl(n), frontcore::OutputStale(run, n));
    for (const auto &[input, tip] : run.notes)
        NoteInput(f.InputControl(input), ToQString(tip));
    if (!run.error)
        return;
    Application->ShowException(ToQString(*run.error));
    if (run.markInput)
        if (auto *box = qobject_cast<QLineEdit *>(f.InputControl(*run.markInput)))
            PointAtInput(box, ToQString(run.tip));
    if (run.markRecord) {
        // The record is on the other page: it is marked there, and the tip
        // shows here above the friend-circle sum it kept from the total,
        // leaving the stale total in sight.
        f.cxGrid1->markCell(int(*run.markRecord), BondPower, ToQString(run.tip));
        NoteInput(f.OutputControl(rules::FriendSum),
                  QStringLiteral("朋友圈第 %1 条：").arg(*run.markRecord + 1) + ToQString(run.tip), TipSide::Above);
    }
}

// Gathers every record's bond name, power and level, and stores the value
// texts the rules give back, up to the record whose error stopped them,
// which is then pointed at.
void calfriends()
{
    GridModel *controller = Form1->cxGrid1TableView1->DataController();
    std::vector<rules::BondRecord> records(std::size_t(controller->RecordCount()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int record = int(i);
        records[i] = {controller->GetValue(record, BondName).toStdU16String(),
                      controller->GetValue(record, BondPower).toStdU16String(),
                      controller->GetValue(record, BondLevel).toStdU16String()};
    }

    const frontcore::CircleRun run = frontcore::RunFriendCircle(records, FormatSettings);

    for (std::size_t i = 0; i < run.values.size(); ++i)
        if (const auto &value = run.values[i])
            controller->SetValue(int(i), BondValue, ToQString(*value));
    if (!run.error)
        return;
    Application->ShowException(ToQString(*run.error));
    if (run.markRecord)
        Form1->cxGrid1->markCell(int(*run.markRecord), BondPower, ToQString(run.tip));
}
