#include "Unit1.h"

#include "number_text/number_text.h"
#include "platform/Application.h"
#include "platform/Controls.h"

#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QShowEvent>

#include <array>
#include <limits>
#include <string_view>
#include <utility>

using namespace numtext;

TForm1 *Form1 = nullptr;

namespace {

std::u16string_view View(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.constData()), std::size_t(text.size())};
}

Extended Convert(const QLineEdit *edit) { return StrToFloat(View(edit->text())); }
Extended Convert(const QComboBox *box) { return StrToFloat(View(box->currentText())); }

QStringView ToView(const FloatText &text)
{
    return QStringView(text.text, qsizetype(text.length));
}

void Write(QLineEdit *edit, Extended value)
{
    SetOutputText(edit, ToView(FormatFloat(value, FormatSettings)).toString());
}

// Extended constants: the extended values nearest to the decimals, not the
// nearest doubles.
constexpr Extended k0_1 = 0.1L;
constexpr Extended k0_7 = 0.7L;
constexpr Extended k0_0005 = 0.0005L;
constexpr Extended k0_2 = 0.2L;

// Skill weights of levels 6 to 20; the first five share 0.2, applied once to
// their sum.
constexpr std::array<Extended, 15> kSkillWeights = {
    1.0L, 0.6L, 0.9L, 0.4L, 0.8L,  // 6 - 10
    1.0L, 1.0L, 1.0L, 0.9L, 0.7L,  // 11 - 15
    0.7L, 1.0L, 1.0L, 0.8L, 1.0L,  // 16 - 20
};

struct Grade {
    std::u16string_view text;
    double points;
};
constexpr std::array<Grade, 4> kGrades = {{{u"S", 10}, {u"A", 8}, {u"B", 5}, {u"C", 2}}};

double GradePoints(const QComboBox *box)
{
    const std::u16string_view text = View(box->currentText());
    for (const Grade &grade : kGrades)
        if (TextEquals(text, grade.text))
            return grade.points;
    return 0;
}

struct BondLevel {
    std::u16string_view text;
    Extended factor;
};
constexpr std::array<BondLevel, 6> kBondLevels = {{
    {u"仇敌", -0.005L},
    {u"认识", 0.002L},
    {u"信赖", 0.003L},
    {u"亲密", 0.004L},
    {u"结拜", 0.005L},
    {u"夫妻", 0.006L},
}};

constexpr int kBondName = 0, kPower = 1, kLevel = 2, kValue = 3;

template <class Handler>
auto Guarded(TForm1 *form, Handler handler)
{
    return [form, handler] { Application->Guard([form, handler] { (form->*handler)(); }); };
}

}  // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
{
    // The generated form builds each page without a parent and hands it to
    // the page control last; a font set on the window afterwards would reach
    // every control as a change and lay it out a second time (and make the
    // drop-down list of every combo box before anyone opens one). So the
    // window's font is also the application's while the controls are made.
    QFont windowFont(QStringLiteral("Tahoma"));
    windowFont.setPixelSize(11);
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(windowFont);
    setFont(windowFont);
    setupUi(this);
    QApplication::setFont(applicationFont);
    Form1 = this;

    cxGrid1TableView1 = cxGrid1->View();
    cxGrid1TableView1->setObjectName(QStringLiteral("cxGrid1TableView1"));
    cxGrid1TableView1Column1 = cxGrid1TableView1->CreateColumn(
        QStringLiteral("cxGrid1TableView1Column1"), QStringLiteral("羁绊名"), 64, GridColumn::Text);
    cxGrid1TableView1Column2 = cxGrid1TableView1->CreateColumn(
        QStringLiteral("cxGrid1TableView1Column2"), QStringLiteral("对方个人战斗力"), 98, GridColumn::Text);
    QStringList levels;
    for (const BondLevel &level : kBondLevels)
        levels << QString::fromUtf16(level.text.data(), qsizetype(level.text.size()));
    cxGrid1TableView1Column3 = cxGrid1TableView1->CreateColumn(
        QStringLiteral("cxGrid1TableView1Column3"), QStringLiteral("羁绊等级"), 68, GridColumn::FixedList, levels);
    cxGrid1TableView1Column4 = cxGrid1TableView1->CreateColumn(
        QStringLiteral("cxGrid1TableView1Column4"), QString(), 64, GridColumn::Label);

    applyPlatformLook();

    ClickOnEnter(Button1);
    ClickOnEnter(Button2);
    new PageSwitchKeys(PageControl1);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm1::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm1::Button2Click));
    connect(PageControl1, &QTabWidget::currentChanged, this, Guarded(this, &TForm1::PageControl1Change));
}

void TForm1::applyPlatformLook()
{
    QFont totalFont(QStringLiteral("Tahoma"));
    totalFont.setPixelSize(35);
    totalFont.setBold(true);
    Label43->setFont(totalFont);
    Label43->adjustSize();

    for (QWidget *panel : {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Panel2)}) {
        panel->setBackgroundRole(QPalette::Midlight);
        panel->setAutoFillBackground(true);
    }

    // The results, each with the caption beside it, for reading and copying.
    auto *results = new ResultsCopy(this);
    const std::pair<QLabel *, QLineEdit *> outputs[] = {
        {Label8, Edit8},   {Label35, Edit11}, {Label36, Edit12}, {Label37, Edit13},
        {Label38, Edit14}, {Label39, Edit15}, {Label40, Edit16}, {Label41, Edit17},
    };
    for (const auto &[caption, box] : outputs) {
        SetUpOutputBox(box);
        results->add(caption, box);
    }
    results->add(Label42, Label43);
    new KeepInsideWindow(Label43);

    // A text box takes text of any length: Qt's default cap of 32767
    // characters would silently cut a pasted text, and Edit14's copy of
    // Edit10 must stay a copy.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setMaxLength(std::numeric_limits<int>::max());

    // Aptitude boxes complete typed text from their lists, but only with the
    // exact case: a typed "s" must stay "s", which counts as no grade.
    for (QComboBox *box : {ComboBox21, ComboBox22, ComboBox23})
        box->completer()->setCaseSensitivity(Qt::CaseSensitive);
    // Shows "S" without selecting a list item.
    ComboBox21->setEditText(QStringLiteral("S"));

    Button1->raise();
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        Application->Guard([this] { FormShow(); });
    }
}

void TForm1::FormShow()
{
    const QString empty = QStringLiteral("");
    GridDataController *controller = Form1->cxGrid1TableView1->DataController();
    controller->SetRecordCount(100);
    for (int i = 0; i < 100; ++i) {
        controller->SetValue(i, kBondName, empty);
        controller->SetValue(i, kPower, empty);
        controller->SetValue(i, kLevel, empty);
        controller->SetValue(i, kValue, QStringLiteral("0"));
    }
}

void TForm1::Button1Click() { calfriends(); }

void TForm1::PageControl1Change() { calfriends(); }

void TForm1::Button2Click() { cal(); }

void cal()
{
    TForm1 &f = *Form1;

    // Stage 1: the largest attribute. On equality the second operand wins.
    const Extended a7 = Convert(f.Edit7);
    const Extended a6 = Convert(f.Edit6);
    const Extended a4 = Convert(f.Edit4);
    const Extended a5 = Convert(f.Edit5);
    const Extended m1 = a4 > a5 ? a4 : a5;
    const Extended m2 = a6 > m1 ? a6 : m1;
    const Extended m3 = a7 > m2 ? a7 : m2;
    const double maxtemp = ToDouble(m3);

    // Stage 2: attribute score, 0.7 of the largest plus 0.1 of the others.
    const Extended b4 = Convert(f.Edit4);
    const Extended b5 = Convert(f.Edit5);
    const Extended b6 = Convert(f.Edit6);
    const Extended b7 = Convert(f.Edit7);
    const Extended s = Add(Add(Add(b4, b5), b6), b7);
    Write(f.Edit8, Add(Mul(Sub(s, maxtemp), k0_1), Mul(k0_7, maxtemp)));

    // Stage 3.
    f.Edit11->setText(f.Edit8->text());

    // Stage 4: merit score.
    Write(f.Edit12, Mul(Convert(f.Edit2), k0_0005));

    // Stage 5: skill score.
    const std::array<QComboBox *, 20> skills = {
        f.ComboBox1,  f.ComboBox2,  f.ComboBox3,  f.ComboBox4,  f.ComboBox5,
        f.ComboBox6,  f.ComboBox7,  f.ComboBox8,  f.ComboBox9,  f.ComboBox10,
        f.ComboBox11, f.ComboBox12, f.ComboBox13, f.ComboBox14, f.ComboBox15,
        f.ComboBox16, f.ComboBox17, f.ComboBox18, f.ComboBox19, f.ComboBox20,
    };
    std::array<Extended, 20> k{};
    for (std::size_t n = 0; n < skills.size(); ++n)
        k[n] = Convert(skills[n]);
    Extended t = Mul(Add(Add(Add(Add(k[0], k[1]), k[2]), k[3]), k[4]), k0_2);
    for (std::size_t n = 5; n < 20; ++n) {
        const Extended w = kSkillWeights[n - 5];
        t = Add(t, w == 1.0L ? k[n] : Mul(k[n], w));
    }
    Write(f.Edit13, t);

    // Stage 6: the command value is shown as typed; converted only in stage 9.
    f.Edit14->setText(f.Edit10->text());

    // Stages 7 and 8: troop-type aptitude.
    double bu = 0, qi = 0, gong = 0;
    bu = GradePoints(f.ComboBox21);
    qi = GradePoints(f.ComboBox22);
    gong = GradePoints(f.ComboBox23);
    Write(f.Edit15, Add(Add(bu, qi), gong));

    // Stage 9: personal total of the sub-scores as displayed.
    const Extended p1 = Convert(f.Edit11);
    const Extended p2 = Convert(f.Edit12);
    const Extended p3 = Convert(f.Edit13);
    const Extended p4 = Convert(f.Edit14);
    const Extended p5 = Convert(f.Edit15);
    Write(f.Edit16, Add(Add(Add(Add(p1, p2), p3), p4), p5));

    // Stages 10 and 11: friend-circle sum over every record the grid holds,
    // each partial sum rounded to double.
    double sumtemp = 0;
    for (int i = 0; i < Form1->cxGrid1TableView1->DataController()->RecordCount(); ++i) {
        const QString cell = Form1->cxGrid1TableView1->DataController()->GetValue(i, kValue);
        const Extended x = StrToFloat(View(cell));
        sumtemp = ToDouble(Add(x, sumtemp));
    }
    Write(f.Edit17, sumtemp);

    // Stage 12: total combat power.
    const Extended q1 = Convert(f.Edit16);
    const Extended q2 = Convert(f.Edit17);
    const FloatText total = FormatFloat(Add(q1, q2), FormatSettings);
    SetCaption(f.Label43, ToView(total).toString());
}

void calfriends()
{
    GridDataController *controller = Form1->cxGrid1TableView1->DataController();
    for (int i = 0; i < controller->RecordCount(); ++i) {
        // The tests stop at the first empty cell: a later cell is not read.
        if (TextEquals(View(controller->GetValue(i, kBondName)), u"")) {
            controller->SetValue(i, kValue, QStringLiteral("0"));
            continue;
        }
        const QString power = controller->GetValue(i, kPower);
        if (TextEquals(View(power), u"")) {
            controller->SetValue(i, kValue, QStringLiteral("0"));
            continue;
        }
        const QString level = controller->GetValue(i, kLevel);
        if (TextEquals(View(level), u"")) {
            controller->SetValue(i, kValue, QStringLiteral("0"));
            continue;
        }
        // Nothing else runs while a calculation does, so the cells read above
        // are still what the grid holds.
        for (const BondLevel &bond : kBondLevels) {
            if (TextEquals(View(level), bond.text)) {
                const Extended value = Mul(Extended(StrToInt(View(power))), bond.factor);
                controller->SetValue(i, kValue, ToView(FormatFloat(value, FormatSettings)));
                break;
            }
        }
        // A level that matches none of the six leaves the value cell as it was.
    }
}
