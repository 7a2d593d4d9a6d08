// The main window as a user meets it: every control where it belongs, the
// keyboard order, page switches, the error box, and the end of the program.

#include "WindowTest.h"

#include "number_text/number_text.h"
#include "platform/LocaleFormat.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>

namespace {

// One expected control, checked by controls(): it is looked up by object name, must inherit
// className, and must sit directly inside the widget named parent.
struct ControlRow {
    const char *name;
    const char *className;
    const char *parent;
    QRect geometry;  // width -1: sizes itself to its text
    QString text;
    // Compared, in order, only when the control is a combo box; other rows leave it empty.
    QStringList items;
    // Every row in the table is true; a false row would also require Qt::NoFocus.
    bool enabled;
};

// The expected layout, one data row per control; positions are relative to the parent widget.
// Label43's width of -1 means only its position is checked.
const ControlRow kControls[] = {
    {"Label1", "QLabel", "Panel1", QRect(8, 8, 48, 13), QStringLiteral("武将名称"), QStringList{}, true},
    {"Edit1", "QLineEdit", "Panel1", QRect(66, 5, 74, 21), QStringLiteral("美丽的你"), QStringList{}, true},
    {"Label2", "QLabel", "Panel1", QRect(152, 8, 24, 13), QStringLiteral("功勋"), QStringList{}, true},
    {"Edit2", "QLineEdit", "Panel1", QRect(182, 5, 74, 21), QStringLiteral("25000"), QStringList{}, true},
    {"Label3", "QLabel", "Panel1", QRect(272, 8, 24, 13), QStringLiteral("官职"), QStringList{}, true},
    {"Edit3", "QLineEdit", "Panel1", QRect(310, 5, 74, 21), QStringLiteral("丞相"), QStringList{}, true},
    {"Button2", "QPushButton", "Panel1", QRect(430, 3, 75, 25), QStringLiteral("Calculation"), QStringList{}, true},
    {"GroupBox1", "QGroupBox", "Panel1", QRect(8, 32, 155, 153), QStringLiteral("属性"), QStringList{}, true},
    {"GroupBox2", "QGroupBox", "Panel1", QRect(169, 32, 458, 153), QStringLiteral("技能"), QStringList{}, true},
    {"GroupBox3", "QGroupBox", "Panel1", QRect(8, 191, 156, 74), QStringLiteral("战技"), QStringList{}, true},
    {"GroupBox4", "QGroupBox", "Panel1", QRect(169, 191, 458, 74), QStringLiteral("兵种适应性"), QStringList{}, true},
    {"GroupBox5", "QGroupBox", "Panel1", QRect(8, 271, 619, 138), QStringLiteral("战斗力统计"), QStringList{}, true},
    {"Label4", "QLabel", "GroupBox1", QRect(10, 16, 24, 13), QStringLiteral("统率"), QStringList{}, true},
    {"Edit4", "QLineEdit", "GroupBox1", QRect(72, 13, 74, 21), QStringLiteral("98"), QStringList{}, true},
    {"Label5", "QLabel", "GroupBox1", QRect(10, 43, 24, 13), QStringLiteral("武力"), QStringList{}, true},
    {"Edit5", "QLineEdit", "GroupBox1", QRect(72, 40, 74, 21), QStringLiteral("50"), QStringList{}, true},
    {"Label6", "QLabel", "GroupBox1", QRect(10, 70, 24, 13), QStringLiteral("智力"), QStringList{}, true},
    {"Edit6", "QLineEdit", "GroupBox1", QRect(72, 67, 74, 21), QStringLiteral("83"), QStringList{}, true},
    {"Label7", "QLabel", "GroupBox1", QRect(10, 97, 24, 13), QStringLiteral("政治"), QStringList{}, true},
    {"Edit7", "QLineEdit", "GroupBox1", QRect(72, 94, 74, 21), QStringLiteral("100"), QStringList{}, true},
    {"Label8", "QLabel", "GroupBox1", QRect(10, 124, 24, 13), QStringLiteral("总计"), QStringList{}, true},
    {"Edit8", "QLineEdit", "GroupBox1", QRect(72, 121, 74, 21), QStringLiteral(""), QStringList{}, true},
    {"Label9", "QLabel", "GroupBox2", QRect(10, 16, 24, 13), QStringLiteral("商业"), QStringList{}, true},
    {"ComboBox1", "QComboBox", "GroupBox2", QRect(42, 13, 73, 21), QStringLiteral("4"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label10", "QLabel", "GroupBox2", QRect(10, 43, 24, 13), QStringLiteral("农业"), QStringList{}, true},
    {"ComboBox2", "QComboBox", "GroupBox2", QRect(42, 40, 73, 21), QStringLiteral("5"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label11", "QLabel", "GroupBox2", QRect(10, 70, 24, 13), QStringLiteral("文化"), QStringList{}, true},
    {"ComboBox3", "QComboBox", "GroupBox2", QRect(42, 67, 73, 21), QStringLiteral("9"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label12", "QLabel", "GroupBox2", QRect(10, 97, 24, 13), QStringLiteral("训练"), QStringList{}, true},
    {"ComboBox4", "QComboBox", "GroupBox2", QRect(42, 94, 73, 21), QStringLiteral("3"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label13", "QLabel", "GroupBox2", QRect(10, 124, 24, 13), QStringLiteral("巡查"), QStringList{}, true},
    {"ComboBox5", "QComboBox", "GroupBox2", QRect(42, 121, 73, 21), QStringLiteral("0"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label14", "QLabel", "GroupBox2", QRect(121, 16, 24, 13), QStringLiteral("说破"), QStringList{}, true},
    {"ComboBox6", "QComboBox", "GroupBox2", QRect(151, 13, 73, 21), QStringLiteral("0"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label15", "QLabel", "GroupBox2", QRect(121, 43, 24, 13), QStringLiteral("交涉"), QStringList{}, true},
    {"ComboBox7", "QComboBox", "GroupBox2", QRect(151, 40, 73, 21), QStringLiteral("6"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label16", "QLabel", "GroupBox2", QRect(121, 70, 24, 13), QStringLiteral("舌战"), QStringList{}, true},
    {"ComboBox8", "QComboBox", "GroupBox2", QRect(151, 67, 73, 21), QStringLiteral("7"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label17", "QLabel", "GroupBox2", QRect(121, 97, 24, 13), QStringLiteral("仁德"), QStringList{}, true},
    {"ComboBox9", "QComboBox", "GroupBox2", QRect(151, 94, 73, 21), QStringLiteral("8"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label18", "QLabel", "GroupBox2", QRect(121, 124, 24, 13), QStringLiteral("威风"), QStringList{}, true},
    {"ComboBox10", "QComboBox", "GroupBox2", QRect(151, 121, 73, 21), QStringLiteral("1"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label19", "QLabel", "GroupBox2", QRect(233, 16, 24, 13), QStringLiteral("神速"), QStringList{}, true},
    {"ComboBox11", "QComboBox", "GroupBox2", QRect(263, 13, 73, 21), QStringLiteral("0"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label20", "QLabel", "GroupBox2", QRect(233, 43, 24, 13), QStringLiteral("奋战"), QStringList{}, true},
    {"ComboBox12", "QComboBox", "GroupBox2", QRect(263, 40, 73, 21), QStringLiteral("0"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label21", "QLabel", "GroupBox2", QRect(233, 70, 24, 13), QStringLiteral("连战"), QStringList{}, true},
    {"ComboBox13", "QComboBox", "GroupBox2", QRect(263, 67, 73, 21), QStringLiteral("0"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label22", "QLabel", "GroupBox2", QRect(233, 97, 24, 13), QStringLiteral("攻城"), QStringList{}, true},
    {"ComboBox14", "QComboBox", "GroupBox2", QRect(263, 94, 73, 21), QStringLiteral("0"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label23", "QLabel", "GroupBox2", QRect(233, 124, 24, 13), QStringLiteral("兵器"), QStringList{}, true},
    {"ComboBox15", "QComboBox", "GroupBox2", QRect(263, 121, 73, 21), QStringLiteral("0"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label24", "QLabel", "GroupBox2", QRect(345, 16, 24, 13), QStringLiteral("坚守"), QStringList{}, true},
    {"ComboBox16", "QComboBox", "GroupBox2", QRect(375, 13, 73, 21), QStringLiteral("0"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label25", "QLabel", "GroupBox2", QRect(345, 43, 24, 13), QStringLiteral("水联"), QStringList{}, true},
    {"ComboBox17", "QComboBox", "GroupBox2", QRect(375, 40, 73, 21), QStringLiteral("0"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label26", "QLabel", "GroupBox2", QRect(345, 70, 24, 13), QStringLiteral("一骑"), QStringList{}, true},
    {"ComboBox18", "QComboBox", "GroupBox2", QRect(375, 67, 73, 21), QStringLiteral("0"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label27", "QLabel", "GroupBox2", QRect(345, 97, 24, 13), QStringLiteral("豪杰"), QStringList{}, true},
    {"ComboBox19", "QComboBox", "GroupBox2", QRect(375, 94, 73, 21), QStringLiteral("0"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label28", "QLabel", "GroupBox2", QRect(345, 124, 24, 13), QStringLiteral("鬼谋"), QStringList{}, true},
    {"ComboBox20", "QComboBox", "GroupBox2", QRect(375, 121, 73, 21), QStringLiteral("5"), QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}, true},
    {"Label32", "QLabel", "GroupBox3", QRect(10, 21, 24, 13), QStringLiteral("战技"), QStringList{}, true},
    {"Edit9", "QLineEdit", "GroupBox3", QRect(72, 18, 74, 21), QStringLiteral("天下无双"), QStringList{}, true},
    {"Label33", "QLabel", "GroupBox3", QRect(10, 48, 48, 13), QStringLiteral("战技采配"), QStringList{}, true},
    {"Edit10", "QLineEdit", "GroupBox3", QRect(72, 45, 74, 21), QStringLiteral("10"), QStringList{}, true},
    {"Label29", "QLabel", "GroupBox4", QRect(10, 35, 24, 13), QStringLiteral("步兵"), QStringList{}, true},
    {"ComboBox21", "QComboBox", "GroupBox4", QRect(42, 32, 73, 21), QStringLiteral("S"), QStringList{QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, true},
    {"Label30", "QLabel", "GroupBox4", QRect(121, 35, 24, 13), QStringLiteral("骑兵"), QStringList{}, true},
    {"ComboBox22", "QComboBox", "GroupBox4", QRect(151, 32, 73, 21), QStringLiteral("S"), QStringList{QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("")}, true},
    {"Label31", "QLabel", "GroupBox4", QRect(233, 35, 24, 13), QStringLiteral("弓兵"), QStringList{}, true},
    {"ComboBox23", "QComboBox", "GroupBox4", QRect(263, 32, 186, 21), QStringLiteral("S"), QStringList{QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, true},
    {"Label34", "QLabel", "GroupBox5", QRect(10, 38, 24, 13), QStringLiteral("个人"), QStringList{}, true},
    {"Label35", "QLabel", "GroupBox5", QRect(98, 16, 24, 13), QStringLiteral("属性"), QStringList{}, true},
    {"Edit11", "QLineEdit", "GroupBox5", QRect(72, 35, 74, 21), QStringLiteral(""), QStringList{}, true},
    {"Label36", "QLabel", "GroupBox5", QRect(186, 16, 24, 13), QStringLiteral("功勋"), QStringList{}, true},
    {"Edit12", "QLineEdit", "GroupBox5", QRect(161, 35, 74, 21), QStringLiteral(""), QStringList{}, true},
    {"Label37", "QLabel", "GroupBox5", QRect(274, 16, 24, 13), QStringLiteral("技能"), QStringList{}, true},
    {"Edit13", "QLineEdit", "GroupBox5", QRect(248, 35, 74, 21), QStringLiteral(""), QStringList{}, true},
    {"Label38", "QLabel", "GroupBox5", QRect(361, 16, 24, 13), QStringLiteral("战技"), QStringList{}, true},
    {"Edit14", "QLineEdit", "GroupBox5", QRect(336, 35, 74, 21), QStringLiteral(""), QStringList{}, true},
    {"Label39", "QLabel", "GroupBox5", QRect(434, 16, 48, 13), QStringLiteral("兵种适应"), QStringList{}, true},
    {"Edit15", "QLineEdit", "GroupBox5", QRect(424, 35, 74, 21), QStringLiteral(""), QStringList{}, true},
    {"Label40", "QLabel", "GroupBox5", QRect(536, 16, 24, 13), QStringLiteral("合计"), QStringList{}, true},
    {"Edit16", "QLineEdit", "GroupBox5", QRect(512, 35, 74, 21), QStringLiteral(""), QStringList{}, true},
    {"Label41", "QLabel", "GroupBox5", QRect(10, 65, 36, 13), QStringLiteral("朋友圈"), QStringList{}, true},
    {"Edit17", "QLineEdit", "GroupBox5", QRect(72, 62, 514, 21), QStringLiteral(""), QStringList{}, true},
    {"Label42", "QLabel", "GroupBox5", QRect(12, 105, 48, 13), QStringLiteral("总战斗力"), QStringList{}, true},
    {"Label43", "QLabel", "GroupBox5", QRect(264, 89, -1, -1), QStringLiteral("nil"), QStringList{}, true},
    {"Button1", "QPushButton", "Panel2", QRect(312, 1, 75, 25), QStringLiteral("Calculation"), QStringList{}, true},
};

// Returns the text a user sees, chosen by the widget's class: the current text for a combo box and
// the title for a group box. Any other class gives an empty string, so a table row for such a
// control must expect empty text.
QString shownText(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *b = qobject_cast<QPushButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    return {};
}

// The expected keyboard focus chain from Edit1 to Button2, 33 names. ComboBox11 comes right after
// Edit7, before ComboBox1. Labels, the result edits and Button1 are not in the chain.
const char *const kTabOrder[] = {
    "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7",
    "ComboBox11", "ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5",
    "ComboBox6", "ComboBox7", "ComboBox8", "ComboBox9", "ComboBox10",
    "ComboBox12", "ComboBox13", "ComboBox14", "ComboBox15", "ComboBox16",
    "ComboBox17", "ComboBox18", "ComboBox19", "ComboBox20",
    "Edit9", "Edit10", "ComboBox21", "ComboBox22", "ComboBox23", "Button2",
};

// A complete friend record whose power is no integer: every friend
// calculation then shows exactly one error box.
void plantBadRecord()
{
    // Row 0 needs all three cells filled, so that the row counts as a record and its non-integer
    // power stops the run.
    GridModel *dc = Form1->cxGrid1TableView1->DataController();
    dc->SetValue(0, formfields::BondName, QStringLiteral("张飞"));
    dc->SetValue(0, formfields::BondPower, QStringLiteral("12.5"));
    dc->SetValue(0, formfields::BondLevel, QStringLiteral("结拜"));
}

}  // namespace

class TestFrame : public QObject {
    Q_OBJECT

private slots:
    void init() { showFreshForm(); }

    // One data row per table entry, tagged with the control's name so a failure names it; only the
    // index is passed.
    void controls_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kControls)); ++i)
            QTest::newRow(kControls[i].name) << i;
    }
    void controls()
    {
        QFETCH(int, row);
        const ControlRow &c = kControls[row];
        // findChild searches all descendants, so the parent check below is what pins the control
        // to its direct parent.
        auto *w = Form1->findChild<QWidget *>(QString::fromLatin1(c.name));
        QVERIFY2(w, c.name);
        // On failure the message shows the actual class name.
        QVERIFY2(w->inherits(c.className), w->metaObject()->className());
        QCOMPARE(w->parentWidget()->objectName(), QString::fromLatin1(c.parent));
        QCOMPARE(w->pos(), c.geometry.topLeft());
        // A negative width marks a self-sizing control, such as Label43, whose size is not
        // checked.
        if (c.geometry.width() >= 0)
            QCOMPARE(w->size(), c.geometry.size());
        QCOMPARE(shownText(w), c.text);
        // Items are compared in order. Where the table lists no items for a combo box, the box
        // must be empty.
        if (auto *box = qobject_cast<QComboBox *>(w)) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            QCOMPARE(items, c.items);
        }
        QCOMPARE(w->isEnabled(), c.enabled);
        if (!c.enabled)
            QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    }

    // The form's description that both front ends take their fields from
    // tells the truth about this window: captions, initial texts, results.
    void description()
    {
        using namespace formfields;
        // For each input in the description, the caption label is found by the object name the
        // description gives. Its text, the input control's accessible name and the control's
        // initial shown text must all match the description. ShownText here is a different
        // identifier from the local shownText helper.
        for (std::size_t n = 0; n < kInputs.size(); ++n) {
            const auto *label = Form1->findChild<QLabel *>(Text(kInputs[n].caption));
            QVERIFY2(label, qPrintable(Text(kInputs[n].caption)));
            QCOMPARE(label->text(), Text(kInputs[n].captionText));
            QCOMPARE(Form1->InputControl(n)->accessibleName(), Text(kInputs[n].captionText));
            QCOMPARE(ShownText(Form1->InputControl(n)), Text(kInputs[n].initial));
        }
        // Outputs are checked the same way, except for the accessible name.
        for (std::size_t n = 0; n < kOutputs.size(); ++n) {
            const auto *label = Form1->findChild<QLabel *>(Text(kOutputs[n].caption));
            QVERIFY2(label, qPrintable(Text(kOutputs[n].caption)));
            QCOMPARE(label->text(), Text(kOutputs[n].captionText));
            QCOMPARE(ShownText(Form1->OutputControl(n)), Text(kOutputs[n].initial));
        }
        // Each grid column header must equal its caption in kBondCaptions.
        for (int cell = 0; cell < BondCellCount; ++cell)
            QCOMPARE(Form1->cxGrid1->model()->headerData(cell, Qt::Horizontal).toString(),
                     Text(frontcore::kBondCaptions[cell]));
    }

    void window()
    {
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(Form1->size(), QSize(635, 446));
        // The page control fills the whole client area; the resize checks at the end hold it to
        // that.
        QCOMPARE(Form1->PageControl1->geometry(), Form1->rect());
        QCOMPARE(Form1->PageControl1->currentWidget(), Form1->TabSheet1);
        QCOMPARE(Form1->PageControl1->tabText(0), QStringLiteral("个人战斗力"));
        QCOMPARE(Form1->PageControl1->tabText(1), QStringLiteral("朋友圈战斗力"));
        QVERIFY(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(Form1->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(Form1->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(Form1->font().pixelSize(), 11);
        QCOMPARE(Form1->Edit4->font().pixelSize(), 11);
        QCOMPARE(Form1->Label43->font().pixelSize(), 35);
        QVERIFY(Form1->Label43->font().bold());
        QCOMPARE(Form1->Panel1->backgroundRole(), QPalette::Midlight);
        QVERIFY(Form1->Panel1->autoFillBackground());
        // ComboBox21 is editable and shows "S" as text, yet no item is selected. The other two
        // adaptability boxes start on item 0.
        QCOMPARE(Form1->ComboBox21->currentIndex(), -1);
        QCOMPARE(Form1->ComboBox22->currentIndex(), 0);
        QCOMPARE(Form1->ComboBox23->currentIndex(), 0);
        QVERIFY(Form1->ComboBox21->isEditable() && !Form1->ComboBox1->isEditable());
        // Neither button is default, so Enter in an edit does not click one;
        // buttonsTakeEnterButAreNotDefault relies on this.
        QVERIFY(!Form1->Button1->isDefault() && !Form1->Button2->isDefault());

        // Layout after a resize or maximize can follow only once events are processed, so
        // QTRY_COMPARE retries until the geometry catches up.
        Form1->resize(900, 640);
        QTRY_COMPARE(Form1->PageControl1->geometry(), Form1->rect());
        Form1->showMaximized();
        QTRY_COMPARE(Form1->PageControl1->geometry(), Form1->rect());
    }

    void accessibleNames()
    {
        // Each control's accessible name is its caption label's text.
        const std::pair<QWidget *, const char *> named[] = {
            {Form1->Edit1, "武将名称"}, {Form1->Edit4, "统率"}, {Form1->ComboBox11, "神速"},
            {Form1->Edit10, "战技采配"}, {Form1->ComboBox23, "弓兵"},
        };
        // The names are UTF-8 narrow literals, hence fromUtf8.
        for (auto [widget, name] : named)
            QCOMPARE(widget->accessibleName(), QString::fromUtf8(name));
    }

    void tabWalk()
    {
        // Focus changes go through the event loop, so the check retries.
        Form1->Edit1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), Form1->Edit1);
        // Edit1 already has the focus, so 32 Tab presses visit the other 32 names. Each press goes
        // to whatever widget has the focus, so a wrong step shows up in the list.
        QStringList forward{QStringLiteral("Edit1")};
        for (std::size_t i = 1; i < std::size(kTabOrder); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << QApplication::focusWidget()->objectName();
        }
        QStringList expected;
        for (const char *name : kTabOrder)
            expected << QString::fromLatin1(name);
        QCOMPARE(forward, expected);

        // The walk back starts at Button2, where the forward walk ended, and must meet the same
        // chain reversed.
        QStringList backward{QStringLiteral("Button2")};
        for (std::size_t i = 1; i < std::size(kTabOrder); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << QApplication::focusWidget()->objectName();
        }
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(backward, expected);
    }

    // The rows fit this rule: cut at the first dot, keep the first character's case and lowercase
    // the rest. For example, "MYCALC.EXE" gives "MYCALC", then "Mycalc"; ".hidden" is cut to
    // nothing.
    void titleRule_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "Project1" << "Project1";
        QTest::newRow("upper with extension") << "MYCALC.EXE" << "Mycalc";
        QTest::newRow("cut at first dot") << "calc.old.exe" << "calc";
        QTest::newRow("mixed case") << "mYCalc" << "mycalc";
        QTest::newRow("leading dot") << ".hidden" << "";
        QTest::newRow("one letter") << "x.bin" << "x";
    }
    void titleRule()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, title);
        QCOMPARE(TApplication::TitleFromFileName(fileName), title);
    }

    // The rows fit this rule: a '.' is added only when the last character's code is above '.'. So
    // letters, digits, Chinese characters and '/' get one, while ')', '!', ',', ' ', an apostrophe
    // and '.' itself do not. An empty message stays empty.
    void fullStopRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Floating point overflow" << "Floating point overflow.";
        QTest::newRow("quote") << "'abc' is not a valid integer value" << "'abc' is not a valid integer value.";
        QTest::newRow("digit") << "error 7" << "error 7.";
        QTest::newRow("chinese") << "错误" << "错误.";
        QTest::newRow("paren") << "Could not convert variant of type (Null) into type (OleStr)"
                               << "Could not convert variant of type (Null) into type (OleStr)";
        QTest::newRow("full stop") << "Done." << "Done.";
        QTest::newRow("apostrophe") << "it's'" << "it's'";
        QTest::newRow("bang") << "Stop!" << "Stop!";
        QTest::newRow("comma") << "a," << "a,";
        QTest::newRow("blank") << "a " << "a ";
        QTest::newRow("slash above dot") << "a/" << "a/.";
        QTest::newRow("empty") << "" << "";
    }
    void fullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(TApplication::MessageText(message), shown);
    }

    void errorBoxAndRecovery()
    {
        // By the title rule, the program's file name yields this title, which the error box then
        // uses.
        QCOMPARE(Application->Title(), QStringLiteral("test_frame"));
        typeInto(Form1->Edit4, QStringLiteral("abc"));
        Form1->Button2->setFocus();
        {
            ErrorBoxWatcher watcher;
            // Space on the focused button clicks it, just as a mouse click does.
            QTest::keyClick(Form1->Button2, Qt::Key_Space);
            QCOMPARE(watcher.boxes.size(), 1);
            const ShownBox &box = watcher.boxes.front();
            QCOMPARE(box.text, QStringLiteral("'abc' is not a valid floating point value."));
            QCOMPARE(box.title, QStringLiteral("test_frame"));
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.buttons, 1);
        }
        // Once the box is closed, the main window is active again.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
        // The focus goes to the box the message quotes, for correcting it.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form1->Edit4));
        // The failed run writes no total, so the label keeps its initial text.
        QCOMPARE(Form1->Label43->text(), QStringLiteral("nil"));

        typeInto(Form1->Edit4, QStringLiteral("98"));
        ErrorBoxWatcher watcher;
        clickButton(Form1->Button2);
        QCOMPARE(watcher.boxes.size(), 0);
        QCOMPARE(Form1->Label43->text(), QStringLiteral("168.7"));
    }

    // F9 and Ctrl+Enter run the shown page's calculation from a box or a
    // cell being typed into; Enter alone does not.
    void calculationKeys_data()
    {
        // The key and its modifiers travel as one value, split again when sent.
        QTest::addColumn<QKeyCombination>("keys");
        QTest::newRow("F9") << QKeyCombination(Qt::Key_F9);
        QTest::newRow("Ctrl+Return") << QKeyCombination(Qt::ControlModifier, Qt::Key_Return);
        QTest::newRow("Ctrl+Enter on the keypad") << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter);
    }
    void calculationKeys()
    {
        QFETCH(QKeyCombination, keys);
        typeInto(Form1->Edit4, QStringLiteral("98"));
        // The key goes straight to the edit; no button has the focus.
        QTest::keyClick(Form1->Edit4, keys.key(), keys.keyboardModifiers());
        QCOMPARE(Form1->Label43->text(), QStringLiteral("168.7"));

        // Switching to the friend page runs the friend calculation once, with the table still
        // empty of errors.
        Form1->PageControl1->setCurrentIndex(1);
        enterBond(0, QStringLiteral("刘备"), QStringLiteral("1"), QStringLiteral("亲密"));
        GridView *grid = Form1->cxGrid1;
        grid->setCurrentIndex(grid->model()->index(0, formfields::BondPower));
        // F2 opens the cell editor, which takes the focus. Ctrl+A then selects the old power so
        // that typing replaces it.
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit *>(editor));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        typeText(editor, QStringLiteral("10000"));
        // The key must both commit the edit and run the calculation; with a power of 10000 at this
        // level, the value cell reads 40.
        QTest::keyClick(editor, keys.key(), keys.keyboardModifiers());
        settle();
        QCOMPARE(valueCell(0), QStringLiteral("40"));
    }

    void buttonsTakeEnterButAreNotDefault()
    {
        typeInto(Form1->Edit4, QStringLiteral("98"));
        // Return in an edit runs nothing, so the total keeps its initial text.
        QTest::keyClick(Form1->Edit4, Qt::Key_Return);
        QCOMPARE(Form1->Label43->text(), QStringLiteral("nil"));
        Form1->Button2->setFocus();
        // Return on the focused button clicks it.
        QTest::keyClick(Form1->Button2, Qt::Key_Return);
        QCOMPARE(Form1->Label43->text(), QStringLiteral("168.7"));
        Form1->Edit4->setText(QStringLiteral("0"));
        // Button2 still has the focus. With Edit4 at 0 the total drops by 9.8, from 168.7 to
        // 158.9, so this press ran the calculation.
        QTest::keyClick(Form1->Button2, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Form1->Label43->text(), QStringLiteral("158.9"));
        Form1->Edit4->setText(QStringLiteral("98"));
        // Escape clicks nothing: Edit4 is back at 98, but the total stays 158.9.
        QTest::keyClick(Form1->Button2, Qt::Key_Escape);
        QCOMPARE(Form1->Label43->text(), QStringLiteral("158.9"));
    }

    // Each way of switching pages runs the friend calculation exactly once,
    // with the new page already current; a failing run leaves it current.
    void pageSwitches()
    {
        // Every friend run now shows the same single box, which makes each run countable.
        plantBadRecord();
        const QString bad = QStringLiteral("'12.5' is not a valid integer value.");
        QTabBar *tabs = Form1->PageControl1->tabBar();
        // pageAtDisplay records the page that was current when the box appeared. Matching it to
        // the target proves the switch happened before the calculation.
        auto expectOneRun = [&](auto action, int page) {
            ErrorBoxWatcher watcher;
            action();
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
            QCOMPARE(watcher.texts(), QStringList{bad});
            QCOMPARE(watcher.boxes.front().pageAtDisplay, page);
            QCOMPARE(Form1->PageControl1->currentIndex(), page);
        };
        // The page order below alternates, so each action is a real switch: mouse, arrow keys on
        // the focused tab bar, then Ctrl+Tab from page 0 and from page 1.
        expectOneRun([&] { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center()); }, 1);
        expectOneRun([&] { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center()); }, 0);
        tabs->setFocus();
        expectOneRun([&] { QTest::keyClick(tabs, Qt::Key_Right); }, 1);
        expectOneRun([&] { QTest::keyClick(tabs, Qt::Key_Left); }, 0);
        Form1->Edit4->setFocus();
        expectOneRun([&] { QTest::keyClick(Form1->Edit4, Qt::Key_Tab, Qt::ControlModifier); }, 1);
        Form1->cxGrid1->setFocus();
        expectOneRun([&] { QTest::keyClick(Form1->cxGrid1, Qt::Key_Tab, Qt::ControlModifier); }, 0);
        // ComboBox1 is on page 0, so Ctrl+Shift+Backtab leads to page 1.
        Form1->ComboBox1->setFocus();
        expectOneRun([&] {
            QTest::keyClick(Form1->ComboBox1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        }, 1);
        // Button1 runs on the current page and leaves page 1 current.
        expectOneRun([&] { clickButton(Form1->Button1); }, 1);

        // Clicking the current tab is no switch.
        ErrorBoxWatcher watcher;
        // Tab 1 is already current after the button run.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(watcher.boxes.size(), 0);
    }

    void formShowRunsOnce()
    {
        GridModel *dc = Form1->cxGrid1TableView1->DataController();
        // The grid holds 100 records, and the last one already has its value computed as "0".
        QCOMPARE(dc->RecordCount(), 100);
        QCOMPARE(dc->GetValue(99, formfields::BondValue), QStringLiteral("0"));
        // A name typed into row 5 must survive minimizing, restoring, hiding and showing. This
        // shows the grid is not refilled each time the form is shown.
        dc->SetValue(5, formfields::BondName, QStringLiteral("关羽"));
        Form1->showMinimized();
        QTest::qWait(20);
        Form1->showNormal();
        Form1->hide();
        Form1->show();
        QTest::qWait(20);
        QCOMPARE(dc->GetValue(5, formfields::BondName), QStringLiteral("关羽"));
    }

    void localeChangeIsReadAgain()
    {
        // The separator is set to a value no locale uses, so the test can see that the
        // LocaleChange event reads the system locale again.
        FormatSettings.DecimalSeparator = u'#';
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(FormatSettings.DecimalSeparator, DecimalSeparatorOf(QLocale::system()));
    }

    void decimalSeparatorOfLocale()
    {
        // German writes a comma; English and the C locale write a point.
        QCOMPARE(DecimalSeparatorOf(QLocale(QLocale::German)), u',');
        QCOMPARE(DecimalSeparatorOf(QLocale(QLocale::English)), u'.');
        QCOMPARE(DecimalSeparatorOf(QLocale::c()), u'.');
    }

    // The import and export dialogs are the friend circle's, the export
    // suggesting its file name, speak Chinese (Qt's own translations), and
    // leave no settings file of Qt's behind: the scratch home's configuration
    // folder stays empty.
    void fileDialogsLeaveNoSettings()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows keeps a file dialog's recent folders in the registry, for every program");
#endif
        Form1->PageControl1->setCurrentIndex(1);
        QStringList seen;
        // The import and export calls block in a modal dialog, so a timer checks every 10 ms for
        // the active modal file dialog. It records what the dialog shows, then rejects it so the
        // call returns.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&seen] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                seen << dialog->windowTitle();
                if (dialog->acceptMode() == QFileDialog::AcceptSave) {
                    // A save dialog records the file name it suggests.
                    seen << QFileInfo(dialog->selectedFiles().value(0)).fileName();
                } else {
                    auto *buttons = dialog->findChild<QDialogButtonBox *>();
                    // An open dialog records its Cancel button's text; without a button box an
                    // empty string is recorded, which fails the comparison.
                    seen << (buttons ? buttons->button(QDialogButtonBox::Cancel)->text() : QString());
                    const QString folder = qEnvironmentVariable("CPC_SHOTS");
                    if (!folder.isEmpty())
                        dialog->grab().save(QDir(folder).filePath(QStringLiteral("file-dialog.png")));
                }
                dialog->reject();
            }
        });
        closer.start(10);
        // Pointers to members call import, then export, so the recorded order is fixed.
        for (const auto choose : {&GridView::importFromChosenFile, &GridView::exportToChosenFile})
            (Form1->cxGrid1->*choose)();
        closer.stop();
        QCOMPARE(seen, (QStringList{QStringLiteral("导入朋友圈"), QStringLiteral("取消"), QStringLiteral("导出朋友圈"),
                                    QStringLiteral("朋友圈-美丽的你.csv")}));
        // The configuration folder must exist and hold nothing, hidden entries included.
        const QDir config(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        QVERIFY(config.exists());
        QCOMPARE(config.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // Last: closing the window ends the message loop with exit code 0,
    // asking nothing.
    void closeEndsTheProgram()
    {
        ErrorBoxWatcher watcher;
        // The single shot only fires once exec starts its loop, so the close happens inside that
        // loop.
        QTimer::singleShot(0, Form1, [] { Form1->close(); });
        // exec returns the loop's exit code, which must be 0; no box may appear on the way out.
        const int code = QApplication::exec();
        QCOMPARE(code, 0);
        QCOMPARE(watcher.boxes.size(), 0);
        QVERIFY(!Form1->isVisible());
    }
};

// qExec runs the slots in the order they are declared, so closeEndsTheProgram runs last, as its
// comment requires.
int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestFrame test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_frame.moc"
