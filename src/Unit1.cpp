#include "Unit1.h"

#include "form/CircleFileFormat.h"
#include "front_core/circle_file.h"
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

QString ToQString(const std::u16string &text) { return QString::fromStdU16String(text); }

// An error the rules reported, raised into the handler's guard and so into
// the error box.
[[noreturn]] void Raise(const std::u16string &message) { throw numtext::Exception(message); }

using namespace formfields;

// What is wrong with a number input's text and how to write it, for the
// player; `example` is a text the box takes.
QString NumberTip(const QString &text, const QString &example)
{
    const QString how = QStringLiteral("请输入半角数字，例如 %1").arg(example);
    if (text.trimmed().isEmpty())
        return QStringLiteral("这里不能空着。") + how;
    for (const QChar c : text)
        if ((c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E) || c.unicode() == 0x3000)
            return QStringLiteral("“%1”里有全角字符。").arg(text) + how;
    if (text.contains(u',') && FormatSettings.DecimalSeparator != u',')
        return QStringLiteral("数字里不要写千位分隔符。") + how;
    return QStringLiteral("“%1”不是数字。").arg(text) + how;
}

// A calculation's handler: an error it raises goes to the error box, and
// calculated() follows either way.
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
        inputs_[n] = findChild<QWidget *>(kInputs[n].object.toString());
    for (std::size_t n = 0; n < kOutputs.size(); ++n)
        outputs_[n] = findChild<QWidget *>(kOutputs[n].object.toString());

    cxGrid1TableView1 = cxGrid1->columns();
    cxGrid1TableView1->setObjectName(QStringLiteral("cxGrid1TableView1"));
    cxGrid1TableView1Column1 = cxGrid1TableView1->CreateColumn(
        QStringLiteral("cxGrid1TableView1Column1"), QStringLiteral("羁绊名"), 64, GridColumn::Text);
    cxGrid1TableView1Column2 = cxGrid1TableView1->CreateColumn(
        QStringLiteral("cxGrid1TableView1Column2"), QStringLiteral("对方个人战斗力"), 98, GridColumn::Text);
    QStringList levels;
    for (const std::u16string_view level : rules::BondLevelTexts())
        levels << QString::fromUtf16(level.data(), qsizetype(level.size()));
    cxGrid1TableView1Column3 = cxGrid1TableView1->CreateColumn(
        QStringLiteral("cxGrid1TableView1Column3"), QStringLiteral("羁绊等级"), 68, GridColumn::FixedList, levels);
    cxGrid1TableView1Column4 = cxGrid1TableView1->CreateColumn(
        QStringLiteral("cxGrid1TableView1Column4"), QString(), 64, GridColumn::Label);
    cxGrid1->setFileFormat(CircleFileFormat());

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
    auto *results = new ResultsCopy(this);
    for (std::size_t n = 0; n < kOutputs.size(); ++n) {
        if (auto *box = qobject_cast<QLineEdit *>(outputs_[n]))
            SetUpOutputBox(box);
        results->add(findChild<QLabel *>(kOutputs[n].caption.toString()), outputs_[n]);
    }
    new KeepInsideWindow(total);

    // A text box takes text of any length: Qt's default cap of 32767
    // characters would silently cut a pasted text, and Edit14's copy of
    // Edit10 must stay a copy.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setMaxLength(std::numeric_limits<int>::max());

    // Lists that take typing (the aptitudes) complete typed text from their
    // items, but only with the exact case: a typed "s" must stay "s", which
    // counts as no grade.
    for (std::size_t n = 0; n < kInputs.size(); ++n)
        if (auto *box = qobject_cast<QComboBox *>(inputs_[n]); box && box->isEditable()) {
            box->completer()->setCaseSensitivity(Qt::CaseSensitive);
            if (!kInputs[n].startsWithoutItem.isEmpty())
                box->setEditText(kInputs[n].startsWithoutItem.toString());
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
    const QString empty = QStringLiteral("");
    GridModel *controller = cxGrid1TableView1->DataController();
    controller->SetRecordCount(100);
    for (int i = 0; i < 100; ++i) {
        controller->SetValue(i, BondName, empty);
        controller->SetValue(i, BondPower, empty);
        controller->SetValue(i, BondLevel, empty);
        controller->SetValue(i, BondValue, QStringLiteral("0"));
    }
}

void TForm1::Button1Click() { calfriends(); }

void TForm1::PageControl1Change() { calfriends(); }

void TForm1::Button2Click() { cal(); }

// Gathers the page's texts and the value column, and shows what the rules
// give back: the results reached, in order, then the error that stopped them.
void cal()
{
    TForm1 &f = *Form1;
    rules::PersonalInputs in;
    for (std::size_t n = 0; n < kInputs.size(); ++n)
        if (kInputs[n].feeds)
            rules::InputText(in, *kInputs[n].feeds) = ShownText(f.InputControl(n)).toStdU16String();
    const GridModel *controller = f.cxGrid1TableView1->DataController();
    for (int i = 0; i < controller->RecordCount(); ++i)
        in.friendValues.push_back(controller->GetValue(i, BondValue).toStdU16String());

    const rules::PersonalResult result = rules::CalculatePersonal(in, FormatSettings);

    for (std::size_t n = 0; n < result.texts.size(); ++n)
        ShowOutput(f.OutputControl(n), ToQString(result.texts[n]));
    if (!result.error)
        return;
    // A number box whose text did not convert is pointed at once the box
    // closes, with what is wrong and a text it takes.
    const std::optional<std::size_t> input = result.stoppedAt ? InputFeeding(*result.stoppedAt) : std::nullopt;
    if (auto *box = input ? qobject_cast<QLineEdit *>(f.InputControl(*input)) : nullptr;
        box && !kInputs[*input].example.isEmpty()) {
        const QString tip = NumberTip(box->text(), kInputs[*input].example.toString());
        throw EPointingError(*result.error, [box = QPointer<QLineEdit>(box), tip] {
            if (box)
                PointAtInput(box, tip);
        });
    }
    Raise(*result.error);
}

// Gathers every record's bond name, power and level, and stores the value
// texts the rules give back, up to the record whose error stopped them.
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

    const rules::FriendCircleResult result = rules::CalculateFriendCircle(records, FormatSettings);

    for (std::size_t i = 0; i < result.values.size(); ++i)
        if (const auto &value = result.values[i])
            controller->SetValue(int(i), BondValue, ToQString(*value));
    if (!result.error)
        return;
    // Only a power that is no integer stops the run, at the record after the
    // last value given back.
    const std::size_t stopped = result.values.size();
    if (stopped < records.size()) {
        const QString power = ToQString(records[stopped].power);
        const QString tip = QString::fromStdString(circlecsv::PowerProblem(power.toStdString()));
        throw EPointingError(*result.error, [grid = QPointer<GridView>(Form1->cxGrid1), stopped, tip] {
            if (grid)
                grid->markCell(int(stopped), BondPower, tip);
        });
    }
    Raise(*result.error);
}
