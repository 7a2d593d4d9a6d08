// Thousands of random user actions against the real main window: typing and
// pasting every kind of text into the inputs, aptitude boxes and friend
// cells, picking list items, inserting and deleting records, copying and
// pasting blocks of cells, importing and exporting CSV files, switching pages,
// clicking both buttons, resizing, quitting and starting again, starting
// over. Whatever the user does, every error has to
// reach the error box with one of the system's messages, the program goes on,
// and a calculation from known inputs afterwards still gives the known texts.
//
// CPC_MONKEY_ACTIONS sets the number of actions, CPC_MONKEY_SEED replays a
// run (the seed is printed first; "random" draws a new one). The run uses a scratch home and scratch
// XDG folders, which must hold only the session file once the application is
// gone: the program writes no other file and no setting. A restart must show
// the session as it was at quit, and a reset the initial state.

#include "WindowTest.h"

#include "front_core/circle_file.h"
#include "number_text/number_text.h"
#include "platform/LocaleFormat.h"
#include "generals/SessionKeeper.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QTemporaryDir>
#include <QUndoStack>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <utility>

namespace {

constexpr quint64 kDefaultActions = 3000;

// Where the run keeps the CSV files it imports and exports: outside the
// scratch home, whose folders must stay empty.
QString csvFolder;
// The session's folder: the scratch data folder, on every platform (Windows
// would otherwise use the profile's, which outlives the run).
QString sessionFolder;

quint64 envNumber(const char *name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok, 0);
    return ok ? value : fallback;
}

std::u16string_view view(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.constData()), std::size_t(text.size())};
}

class Dice {
public:
    explicit Dice(quint64 seed) : engine_(seed) {}
    int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }
    template <class List>
    const auto &oneOf(const List &list) { return list[below(int(std::size(list)))]; }
    template <class T>
    T oneOf(std::initializer_list<T> list) { return *(list.begin() + below(int(list.size()))); }

private:
    std::mt19937_64 engine_;
};

// Texts a user might type or paste, from plain numbers to the ones a number
// parser trips over.
class TextMaker {
public:
    explicit TextMaker(Dice &dice) : dice_(dice) {}

    QString any()
    {
        if (dice_.chance(0.03))
            return longText();
        QString text;
        const int parts = dice_.chance(0.7) ? 1 : dice_.between(2, 4);
        for (int i = 0; i < parts; ++i) {
            switch (dice_.below(6)) {
            case 0:
            case 1: text += number(); break;
            case 2: text += special(); break;
            case 3: text += odd(); break;
            case 4: text += word(); break;
            default: text += QChar(dice_.oneOf(kSeparators)); break;
            }
        }
        return text;
    }

    QString number()
    {
        QString text;
        if (dice_.chance(0.3))
            text += QStringView(dice_.oneOf(kSigns));
        text += digits(dice_.between(0, dice_.chance(0.1) ? 30 : 6));
        if (dice_.chance(0.4)) {
            text += QChar(dice_.oneOf(kSeparators));
            text += digits(dice_.between(0, 8));
        }
        if (dice_.chance(0.25)) {
            text += dice_.chance(0.5) ? u'E' : u'e';
            if (dice_.chance(0.5))
                text += QStringView(dice_.oneOf(kSigns));
            text += QString::number(qint64(dice_.oneOf(kExponents)) + dice_.between(-2, 2));
        }
        return text;
    }

    // The bond levels and grades, and near misses of them.
    QString word() { return QString::fromUtf16(dice_.oneOf(kWords)); }

    QString longText()
    {
        const int size = dice_.between(10000, 40000);
        QString unit = dice_.chance(0.5) ? digits(dice_.between(1, 9)) : any();
        if (unit.isEmpty())
            unit = QStringLiteral("9");
        QString text;
        text.reserve(size + unit.size());
        while (text.size() < size)
            text += unit;
        if (dice_.chance(0.5))
            text.prepend(QStringLiteral("0."));
        return text;
    }

private:
    QString digits(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QChar(u'0' + dice_.below(10));
        return text;
    }

    QString special() { return QString::fromUtf16(dice_.oneOf(kSpecials)); }

    QString odd()
    {
        switch (dice_.below(6)) {
        case 0: {  // full-width digits, sign and point
            QString text;
            for (int i = dice_.between(1, 5); i > 0; --i)
                text += QChar(char16_t(0xFF10 + dice_.below(10)));
            if (dice_.chance(0.3))
                text.prepend(QChar(0xFF0D));
            if (dice_.chance(0.3))
                text.insert(dice_.below(int(text.size()) + 1), QChar(0xFF0E));
            return text;
        }
        case 1: {  // a combining mark on a digit or a separator
            QString text = number();
            text.insert(dice_.below(int(text.size()) + 1), QChar(dice_.oneOf(kCombining)));
            return text;
        }
        case 2: {  // right-to-left marks and digits of other scripts
            QString text(QChar(dice_.oneOf(kDirectionMarks)));
            for (int i = dice_.between(1, 4); i > 0; --i)
                text += QChar(char16_t((dice_.chance(0.5) ? 0x0660 : 0x06F0) + dice_.below(10)));
            return text + u'\u05D0';
        }
        case 3: {  // a lone surrogate inside a number
            QString text = number();
            text.insert(dice_.below(int(text.size()) + 1), QChar(dice_.oneOf(kSurrogates)));
            return text;
        }
        case 4:  // digits outside the basic plane, a proper pair each
            return QString::fromUtf16(u"\U0001D7CF\U0001D7D0\U0001F4AF");
        default:  // spaces and controls that are no ASCII blank
            return QString(QChar(dice_.oneOf(kBlanks))) + number();
        }
    }

    static constexpr const char16_t *kSpecials[] = {
        u"1E4932", u"-1.18E4932", u"1.18E4932", u"1E309", u"-1E309", u"1E4933", u"-1E4933",
        u"1.18973149535723176502E4932", u"3.6E-4951", u"1E-4952", u"1E-400", u"2E308", u"1.7976931348623158E308",
        u"2147483647", u"-2147483648", u"2147483648", u"-2147483649", u"4294967296", u"$7FFFFFFF", u"0x80000000",
        u"$", u"0x", u"x1", u"0", u"-0", u"+0", u"", u" ", u".", u",", u"-", u"+", u"E", u"e5", u"1e", u"1E+",
        u"1..2", u"1,5", u"12.5", u" 12.5", u"12.5 ", u"1 000", u"25,000", u"NaN", u"INF", u"-INF", u"nil",
        u"999999999999999999999999", u"0.000000000000000000001", u"1\n2", u"\t7", u"7\r",
    };
    static constexpr const char16_t *kWords[] = {
        u"仇敌", u"认识", u"信赖", u"亲密", u"结拜", u"夫妻", u"夫妻 ", u"亲", u"S", u"A", u"B", u"C",
        u"s", u"Ｓ", u" S", u"SS", u"赵云", u"美丽的你",
    };
    static constexpr const char16_t *kSigns[] = {u"-", u"+", u"--", u"\u2212"};
    static constexpr char16_t kSeparators[] = {u'.', u',', u'\u066B', u'\uFF0C', u' '};
    static constexpr int kExponents[] = {0, 1, 15, 308, 309, 4931, 4932, 4933, 4951, 5000, 99999, 2147483647};
    static constexpr char16_t kCombining[] = {u'\u0301', u'\u0308', u'\u20DD', u'\u0332'};
    static constexpr char16_t kDirectionMarks[] = {u'\u202E', u'\u200F', u'\u202B', u'\u2067'};
    static constexpr char16_t kSurrogates[] = {u'\xD800', u'\xDBFF', u'\xDC00', u'\xDFFF'};
    static constexpr char16_t kBlanks[] = {u'\0', u'\u00A0', u'\u3000', u'\u200B', u'\uFEFF', u'\u2009'};

    Dice &dice_;
};

const QString kNotFloatEnd = QStringLiteral("' is not a valid floating point value.");
const QString kNotIntegerEnd = QStringLiteral("' is not a valid integer value.");
const QStringList kArithmeticMessages = {QStringLiteral("Floating point overflow."),
                                         QStringLiteral("Invalid floating point operation."),
                                         QStringLiteral("Floating point division by zero.")};

// The quoted text of a conversion message, or a null string for any other text.
QString quotedText(const QString &message)
{
    for (const QString &end : {kNotFloatEnd, kNotIntegerEnd})
        if (message.size() >= end.size() + 1 && message.startsWith(u'\'') && message.endsWith(end))
            return message.sliced(1, message.size() - 1 - end.size());
    return QString();
}

QString shortened(const QString &text)
{
    return text.size() > 80 ? text.left(80) + QStringLiteral("… (%1 chars)").arg(text.size()) : text;
}

GridModel *store() { return Form1->cxGrid1TableView1->DataController(); }

QString nameOf(const QLineEdit *edit)
{
    if (const auto *box = qobject_cast<const QComboBox *>(edit->parentWidget()))
        return box->objectName();
    if (Form1->cxGrid1->isAncestorOf(edit))
        return QStringLiteral("a friend cell");
    return edit->objectName();
}

}  // namespace

class TestMonkey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void randomUse();
    void cleanupTestCase();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Action = void (TestMonkey::*)();
    struct Kind {
        const char *name;
        Action run;
        int page;  // the page the action needs, -1 for any
        int weight;
    };

    void typeInEdit();
    void typeInAptitude();
    void pickSkill();
    void calculate();
    void editFriendCell();
    void editCurrentCell();
    void gridKeys();
    void gridMenu();
    void copyPasteCells();
    void finishEdit();
    void importOrExport();
    void undoOrRedo();
    void calculateFriends();
    void switchPage();
    void clickSomewhere();
    void resizeWindow();
    void restart();
    void resetSession();
    TForm1 *startProgram();

    void deliver(QLineEdit *edit, const QString &text);
    void goToCell(int row, int column);
    void ensurePage(int page);
    void afterAction(const char *name);
    void answerBox(QMessageBox *box);
    void answerMenu(QMenu *menu);
    void checkOutputsConvert();
    QList<QStringList> circle() const;
    QString randomCsv(int records);
    bool textOnScreen(const QString &text) const;
    void fail(const QString &what);

    Dice dice_{0};
    TextMaker texts_{dice_};
    quint64 seed_ = 0;
    QList<QLineEdit *> edits_;
    QList<QComboBox *> aptitudes_;
    QList<QComboBox *> skills_;
    QMap<QString, int> shownMessages_;
    QMap<QString, int> done_;
    QMap<QString, qint64> spentMs_;
    int errorBoxes_ = 0;
    int deletesConfirmed_ = 0;
    int deletesRefused_ = 0;
    SessionKeeper *keeper_ = nullptr;
    session::SavedSession designed_;
    int restarts_ = 0;
    int resets_ = 0;
    int resetsRefused_ = 0;
    int resetAnswer_ = 0;  // 1 yes, 2 no, for the reset under way
    int refusals_ = 0;
    bool importDeclined_ = false;
    QStringList failures_;
};

namespace {
// The offscreen platform says so for every window it cannot raise or size
// by hint; thousands of such lines would bury the run's own report.
QtMessageHandler qtHandler = nullptr;
void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    qtHandler(type, context, message);
}
}  // namespace

void TestMonkey::initTestCase()
{
    qtHandler = qInstallMessageHandler(dropPlatformNotes);
    // A fixed seed by default keeps every run of the suite the same; set
    // CPC_MONKEY_SEED=random (or any number) to explore further.
    seed_ = qEnvironmentVariable("CPC_MONKEY_SEED") == QLatin1String("random")
                ? std::random_device{}() ^ quint64(QDateTime::currentMSecsSinceEpoch())
                : envNumber("CPC_MONKEY_SEED", 20261213);
    dice_ = Dice(seed_);
    std::printf("monkey seed: %llu (replay with CPC_MONKEY_SEED=%llu)\n", static_cast<unsigned long long>(seed_),
                static_cast<unsigned long long>(seed_));
    std::fflush(stdout);
    qApp->installEventFilter(this);
}

void TestMonkey::cleanupTestCase()
{
    qInstallMessageHandler(qtHandler);
    qApp->removeEventFilter(this);
    delete Form1;
    Form1 = nullptr;
}

void TestMonkey::randomUse()
{
    TForm1 *form = startProgram();
    designed_ = keeper_->Capture();

    // The window as it starts, to be restored at the end.
    const QSize initialSize = form->size();
    QStringList initialEdits;
    for (QLineEdit *edit : edits_)
        initialEdits << edit->text();
    QList<int> initialSkills;
    for (QComboBox *box : skills_)
        initialSkills << box->currentIndex();
    QStringList initialAptitudes;
    for (QComboBox *box : aptitudes_)
        initialAptitudes << box->currentText();

    const Kind kinds[] = {
        {"type in an input", &TestMonkey::typeInEdit, 0, 20},
        {"type in an aptitude box", &TestMonkey::typeInAptitude, 0, 8},
        {"pick a skill", &TestMonkey::pickSkill, 0, 8},
        {"calculate", &TestMonkey::calculate, 0, 9},
        {"edit a friend cell", &TestMonkey::editFriendCell, 1, 22},
        {"grid keys", &TestMonkey::gridKeys, 1, 9},
        {"grid menu", &TestMonkey::gridMenu, 1, 3},
        {"copy and paste cells", &TestMonkey::copyPasteCells, 1, 4},
        {"import or export", &TestMonkey::importOrExport, 1, 2},
        {"calculate friends", &TestMonkey::calculateFriends, 1, 6},
        {"undo or redo", &TestMonkey::undoOrRedo, 1, 4},
        {"switch page", &TestMonkey::switchPage, -1, 6},
        {"click somewhere", &TestMonkey::clickSomewhere, -1, 4},
        {"resize", &TestMonkey::resizeWindow, -1, 2},
        {"quit and start again", &TestMonkey::restart, -1, 2},
        {"start over", &TestMonkey::resetSession, -1, 2},
    };
    int totalWeight = 0;
    for (const Kind &kind : kinds)
        totalWeight += kind.weight;

    const int actions = int(envNumber("CPC_MONKEY_ACTIONS", kDefaultActions));
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < actions && failures_.size() < 20; ++n) {
        // A user stays on a page for a while rather than flipping for every
        // action.
        const Kind *kind = nullptr;
        for (int tries = 0; tries < 3; ++tries) {
            int roll = dice_.below(totalWeight);
            kind = kinds;
            while (roll >= kind->weight)
                roll -= (kind++)->weight;
            if (kind->page < 0 || kind->page == Form1->PageControl1->currentIndex())
                break;
        }
        if (kind->page >= 0 && Form1->PageControl1->currentIndex() != kind->page) {
            ensurePage(kind->page);
            afterAction("switch page");
            ++n;
        }
        QElapsedTimer actionClock;
        actionClock.start();
        (this->*kind->run)();
        afterAction(kind->name);
        spentMs_[QString::fromLatin1(kind->name)] += actionClock.elapsed();
        if (actions >= 10000 && (n + 1) % 10000 == 0) {
            std::printf("  %d actions, %d error boxes, %d records, %lld s\n", n + 1, errorBoxes_,
                        store()->RecordCount(), static_cast<long long>(clock.elapsed() / 1000));
            std::fflush(stdout);
        }
    }
    const qint64 elapsed = clock.elapsed();
    form = Form1;

    int total = 0;
    for (int count : std::as_const(done_))
        total += count;
    std::printf("monkey: %d actions in %.1f s, %d error boxes, %d deletes confirmed, %d refused, %d records left, "
                "%d restarts, %d resets confirmed, %d refused\n",
                total, double(elapsed) / 1000, errorBoxes_, deletesConfirmed_, deletesRefused_,
                store()->RecordCount(), restarts_, resets_, resetsRefused_);
    for (auto it = done_.cbegin(); it != done_.cend(); ++it)
        std::printf("  %6d  %-24s %8.1f s\n", it.value(), qPrintable(it.key()), double(spentMs_.value(it.key())) / 1000);
    std::printf("error boxes:\n");
    for (auto it = shownMessages_.cbegin(); it != shownMessages_.cend(); ++it)
        std::printf("  %6d  %s\n", it.value(), qPrintable(it.key()));
    std::fflush(stdout);

    // Known inputs once more, typed as a user would, and one friend record.
    form->resize(initialSize);
    ensurePage(1);
    settle();
    store()->SetRecordCount(100);
    for (int i = 0; i < 100; ++i)
        for (int column = 0; column < 4; ++column)
            store()->SetValue(i, column, column == formfields::BondValue ? QStringLiteral("0") : QString());
    enterBond(0, QStringLiteral("赵云"), QStringLiteral("1000"), QStringLiteral("夫妻"));
    QCOMPARE(store()->GetValue(0, formfields::BondLevel), QStringLiteral("夫妻"));
    const int boxesBefore = errorBoxes_;
    QTest::mouseClick(form->PageControl1->tabBar(), Qt::LeftButton, {}, form->PageControl1->tabBar()->tabRect(0).center());
    QCOMPARE(form->PageControl1->currentIndex(), 0);
    QCOMPARE(store()->GetValue(0, formfields::BondValue), QStringLiteral("6"));
    for (int i = 0; i < edits_.size(); ++i)
        typeInto(edits_[i], initialEdits[i]);
    for (int i = 0; i < skills_.size(); ++i)
        pickItem(skills_[i], initialSkills[i]);
    for (int i = 0; i < aptitudes_.size(); ++i)
        typeInto(aptitudes_[i], initialAptitudes[i]);
    clickButton(form->Button2);
    settle();
    QCOMPARE(errorBoxes_, boxesBefore);
    const QStringList outputs = {form->Edit8->text(),  form->Edit11->text(), form->Edit12->text(),
                                 form->Edit13->text(), form->Edit14->text(), form->Edit15->text(),
                                 form->Edit16->text(), form->Edit17->text(), form->Label43->text()};
    QCOMPARE(outputs, (QStringList{"93.1", "93.1", "12.5", "23.1", "10", "30", "168.7", "6", "174.7"}));

    if (!failures_.isEmpty())
        QFAIL(qPrintable(QStringLiteral("seed %1:\n").arg(seed_) + failures_.join(u'\n')));
}

bool TestMonkey::eventFilter(QObject *watched, QEvent *event)
{
    // Modal boxes and menus run an event loop of their own; they are answered
    // from inside it, once they are up.
    if (event->type() == QEvent::Show) {
        if (auto *box = qobject_cast<QMessageBox *>(watched))
            QTimer::singleShot(0, box, [this, box] { answerBox(box); });
        else if (auto *menu = qobject_cast<QMenu *>(watched))
            QTimer::singleShot(0, menu, [this, menu] { answerMenu(menu); });
    }
    return false;
}

void TestMonkey::answerBox(QMessageBox *box)
{
    if (!box->isVisible())
        return;
    if (box->objectName() == QStringLiteral("ErrorBox")) {
        ++errorBoxes_;
        const QString text = box->text();
        const QString quoted = quotedText(text);
        if (!quoted.isNull()) {
            ++shownMessages_[text.endsWith(kNotFloatEnd) ? QStringLiteral("'…'") + kNotFloatEnd
                                                         : QStringLiteral("'…'") + kNotIntegerEnd];
            if (!textOnScreen(quoted))
                fail(QStringLiteral("error box names a text shown nowhere: %1").arg(shortened(text)));
        } else if (kArithmeticMessages.contains(text)) {
            ++shownMessages_[text];
        } else {
            ++shownMessages_[QStringLiteral("[unexpected] ") + shortened(text)];
            fail(QStringLiteral("unexpected error message: %1").arg(shortened(text)));
        }
        if (box->windowTitle() != Application->Title() || box->icon() != QMessageBox::Critical
            || box->buttons().size() != 1 || !box->button(QMessageBox::Ok))
            fail(QStringLiteral("error box is not the application's: title %1").arg(box->windowTitle()));
        switch (dice_.below(4)) {
        case 0: QTest::keyClick(box, Qt::Key_Return); break;
        case 1: QTest::keyClick(box, Qt::Key_Escape); break;
        case 2: QTest::keyClick(box->button(QMessageBox::Ok), Qt::Key_Space); break;
        default: QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton); break;
        }
    } else if (box->objectName() == QStringLiteral("ResetBox")) {
        const bool yes = dice_.chance(0.5);
        resetAnswer_ = yes ? 1 : 2;
        (yes ? resets_ : resetsRefused_)++;
        if (yes)
            QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("ResetYes")), Qt::LeftButton);
        else if (dice_.chance(0.5))
            QTest::keyClick(box, dice_.chance(0.5) ? Qt::Key_Escape : Qt::Key_Return);  // 取消 is the default
        else
            QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("ResetNo")), Qt::LeftButton);
    } else if (box->icon() == QMessageBox::Question && box->windowTitle() == QStringLiteral("导入")) {
        // An import over the circle's records, asked first.
        importDeclined_ = dice_.chance(0.2);
        QTest::mouseClick(box->button(importDeclined_ ? QMessageBox::No : QMessageBox::Yes), Qt::LeftButton);
    } else if (box->icon() == QMessageBox::Question && box->button(QMessageBox::Yes) && box->button(QMessageBox::No)) {
        const bool yes = dice_.chance(0.5);
        (yes ? deletesConfirmed_ : deletesRefused_)++;
        // Mnemonics click after a delay, so the answers here are the ones
        // that take effect at once.
        if (yes)
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        else if (dice_.chance(0.5))
            QTest::keyClick(box, dice_.chance(0.5) ? Qt::Key_Escape : Qt::Key_Return);  // No is the default
        else
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    } else if (box->icon() == QMessageBox::Warning && box->button(QMessageBox::Ok)) {
        // A paste or an import refused as a whole, and saying so.
        ++refusals_;
        ++shownMessages_[QStringLiteral("[refused] ") + box->windowTitle()];
        if (!box->text().endsWith(QStringLiteral("未粘贴任何内容。")) && !box->text().endsWith(QStringLiteral("未导入任何记录。"))
            && !box->text().startsWith(QStringLiteral("无法")))
            fail(QStringLiteral("a refusal that does not say nothing changed: %1").arg(shortened(box->text())));
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    } else {
        fail(QStringLiteral("unexpected box: %1").arg(shortened(box->text())));
    }
    if (box->isVisible()) {
        fail(QStringLiteral("a box did not close on its answer: %1").arg(shortened(box->text())));
        box->done(QMessageBox::Ok);
    }
}

void TestMonkey::answerMenu(QMenu *menu)
{
    if (!menu->isVisible())
        return;
    QList<QAction *> entries = menu->actions();
    // The file entries open a file dialog, which keeps its own settings in
    // the home folder; files are imported and exported by path instead.
    entries.removeIf([](const QAction *entry) { return entry->text().endsWith(u'…'); });
    if (!entries.isEmpty() && dice_.chance(0.7)) {
        menu->setActiveAction(entries[dice_.below(int(entries.size()))]);
        QTest::keyClick(menu, Qt::Key_Return);
    }
    // A disabled entry keeps the menu open, as it would for a user.
    if (menu->isVisible())
        QTest::keyClick(menu, Qt::Key_Escape);
    if (menu->isVisible())
        menu->close();
}

void TestMonkey::fail(const QString &what)
{
    failures_ << what;
    std::fprintf(stderr, "FAILURE: %s\n", qPrintable(what));
}

// Conversion messages quote the text they could not read; that text must be
// on screen somewhere, in a box, a list or a cell.
bool TestMonkey::textOnScreen(const QString &text) const
{
    for (QLineEdit *edit : Form1->findChildren<QLineEdit *>())
        if (edit->text() == text)
            return true;
    for (QComboBox *box : Form1->findChildren<QComboBox *>())
        if (box->currentText() == text)
            return true;
    for (int row = 0; row < store()->RecordCount(); ++row)
        for (int column = 0; column < 4; ++column)
            if (store()->GetValue(row, column) == text)
                return true;
    return false;
}

void TestMonkey::afterAction(const char *name)
{
    ++done_[QString::fromLatin1(name)];
    settle();
    // Popups a user would have closed by clicking elsewhere.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (QWidget *modal = QApplication::activeModalWidget()) {
        fail(QStringLiteral("a modal window is left open after \"%1\": %2").arg(name, modal->objectName()));
        modal->close();
    }
    if (!Form1 || !Form1->isVisible()) {
        fail(QStringLiteral("the main window is gone after \"%1\"").arg(name));
        QFAIL("cannot go on");
    }
    // The user brings the window back to the front before the next action.
    if (QApplication::activeWindow() != Form1)
        activate(Form1);
}

// Puts the text into a line edit: typed key by key, pasted over the old text,
// or added to it.
void TestMonkey::deliver(QLineEdit *edit, const QString &text)
{
    edit->setFocus(Qt::MouseFocusReason);
    const int way = dice_.below(text.size() > 40 ? 1 : 4);
    if (way == 0) {
        const QString before = edit->text();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // A pasted text arrives whole, any characters, up to the box's
        // limit; a friend cell refuses one past its limit whole.
        const bool refused = Form1->cxGrid1->isAncestorOf(edit)
                             && circlecsv::CharCount(std::u16string_view(
                                    reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())))
                                    > circlecsv::kMaxCellChars;
        const QString kept = edit->text();
        const bool cut = !refused && text.size() > edit->maxLength();
        if (cut ? kept.size() > edit->maxLength() || !text.startsWith(kept) || kept.size() < edit->maxLength() - 1
                : kept != (refused ? before : text))
            fail(QStringLiteral("%1 holds %2 characters after pasting %3: %4")
                     .arg(nameOf(edit))
                     .arg(edit->text().size())
                     .arg(text.size())
                     .arg(shortened(text)));
        return;
    }
    if (way == 1) {
        QTest::keyClick(edit, Qt::Key_End);
    } else {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, dice_.chance(0.5) ? Qt::Key_Delete : Qt::Key_Backspace);
    }
    typeText(edit, text);
    if (dice_.chance(0.1))
        QTest::keyClick(edit, Qt::Key_Backspace);
}

void TestMonkey::typeInEdit()
{
    QLineEdit *edit = dice_.oneOf(edits_);
    deliver(edit, texts_.any());
    if (dice_.chance(0.2))
        QTest::keyClick(edit, Qt::Key_Tab);
}

void TestMonkey::typeInAptitude()
{
    QComboBox *box = dice_.oneOf(aptitudes_);
    switch (dice_.below(3)) {
    case 0:  // the list, by keyboard
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, dice_.oneOf({Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End}));
        break;
    case 1:
        deliver(box->lineEdit(), texts_.word());
        break;
    default:
        deliver(box->lineEdit(), texts_.any());
        break;
    }
}

void TestMonkey::pickSkill()
{
    QComboBox *box = dice_.oneOf(skills_);
    box->setFocus(Qt::TabFocusReason);
    if (dice_.chance(0.3)) {
        // Through the drop-down list.
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        if (QWidget *popup = QApplication::activePopupWidget()) {
            for (int i = dice_.below(12); i > 0; --i)
                QTest::keyClick(box->view(), dice_.chance(0.7) ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(box->view(), dice_.chance(0.8) ? Qt::Key_Return : Qt::Key_Escape);
            if (popup->isVisible())
                fail(QStringLiteral("the list of %1 stays open").arg(box->objectName()));
        }
        return;
    }
    static constexpr Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End,
                                       Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_5, Qt::Key_0};
    for (int i = dice_.between(1, 3); i > 0; --i)
        QTest::keyClick(box, dice_.oneOf(keys));
}

void TestMonkey::calculate()
{
    const int before = errorBoxes_;
    if (dice_.chance(0.7)) {
        clickButton(Form1->Button2);
    } else {
        Form1->Button2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Form1->Button2, dice_.oneOf({Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}));
    }
    if (errorBoxes_ == before)
        checkOutputsConvert();
}

// After a run that showed no error every output is a number again.
void TestMonkey::checkOutputsConvert()
{
    for (QLineEdit *out : {Form1->Edit8, Form1->Edit11, Form1->Edit12, Form1->Edit13, Form1->Edit14, Form1->Edit15,
                           Form1->Edit16, Form1->Edit17}) {
        try {
            numtext::StrToFloat(view(out->text()), FormatSettings);
        } catch (...) {
            fail(QStringLiteral("%1 reads \"%2\" after a calculation without error")
                     .arg(out->objectName(), shortened(out->text())));
        }
    }
    try {
        numtext::StrToFloat(view(Form1->Label43->text()), FormatSettings);
    } catch (...) {
        fail(QStringLiteral("the total reads \"%1\"").arg(shortened(Form1->Label43->text())));
    }
}

void TestMonkey::goToCell(int row, int column)
{
    GridView *grid = Form1->cxGrid1;
    const QModelIndex index = grid->model()->index(row, column);
    grid->setFocus(Qt::MouseFocusReason);
    grid->scrollTo(index);
    const QRect cell = grid->visualRect(index);
    if (cell.isValid() && grid->viewport()->rect().contains(cell.center()))
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    else
        grid->setCurrentIndex(index);  // a window shrunk to nothing shows no cell to click
}

void TestMonkey::editFriendCell()
{
    GridView *grid = Form1->cxGrid1;
    const int rows = grid->model()->rowCount();
    if (rows == 0) {
        grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(grid, Qt::Key_Insert);
        return;
    }
    // Mostly the first records, so that many of them get all three cells
    // filled and take part in the friend calculation.
    const int row = dice_.chance(0.7) ? dice_.below(std::min(rows, 8)) : dice_.below(rows);
    const int column = dice_.below(10) == 0 ? 3 : dice_.below(3);
    goToCell(row, column);
    editCurrentCell();
}

// Opens the current cell's editor the way a user might, fills it in, and
// mostly closes it again.
void TestMonkey::editCurrentCell()
{
    GridView *grid = Form1->cxGrid1;
    switch (dice_.below(4)) {
    case 0: QTest::keyClick(grid, Qt::Key_F2); break;
    case 1: QTest::keyClick(grid, Qt::Key_Return); break;
    case 2: {
        const QRect cell = grid->visualRect(grid->currentIndex());
        if (grid->viewport()->rect().contains(cell.center()))
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        break;
    }
    default:  // typing straight into the cell opens its editor with that key
        QTest::keyClick(grid, Qt::Key_7);
        break;
    }
    QWidget *editor = QApplication::focusWidget();
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && grid->isAncestorOf(line)) {
        deliver(line, texts_.any());
    } else if (auto *list = qobject_cast<QComboBox *>(editor); list && grid->isAncestorOf(list)) {
        static constexpr Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown};
        for (int i = dice_.below(4); i > 0; --i)
            QTest::keyClick(list, dice_.oneOf(keys));
    } else {
        return;  // a label cell: nothing opens
    }
    // Close the editor, or leave it open for whatever the user does next.
    static constexpr Qt::Key closers[] = {Qt::Key_Return, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Down};
    if (dice_.chance(0.9))
        QTest::keyClick(QApplication::focusWidget(), dice_.oneOf(closers));
}

void TestMonkey::gridKeys()
{
    GridView *grid = Form1->cxGrid1;
    if (QApplication::focusWidget() != grid && !grid->isAncestorOf(QApplication::focusWidget())) {
        if (grid->model()->rowCount() > 0)
            goToCell(dice_.below(grid->model()->rowCount()), dice_.below(4));
        else
            grid->setFocus(Qt::MouseFocusReason);
    }
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    static const Press presses[] = {
        // More inserts than deletes: most inserted records go again unfilled,
        // and a long run should not end up with an empty grid.
        {Qt::Key_Insert, Qt::NoModifier}, {Qt::Key_Insert, Qt::NoModifier}, {Qt::Key_Insert, Qt::NoModifier},
        {Qt::Key_Delete, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier},
        {Qt::Key_Up, Qt::NoModifier}, {Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier},
        {Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_PageDown, Qt::NoModifier},
        {Qt::Key_PageUp, Qt::NoModifier}, {Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End, Qt::ControlModifier},
        {Qt::Key_Escape, Qt::NoModifier},
    };
    for (int i = dice_.between(1, 3); i > 0; --i) {
        const Press &press = dice_.oneOf(presses);
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        const int records = grid->model()->rowCount();
        QTest::keyClick(target, press.key, press.modifiers);
        // A user who inserts a record mostly goes on to fill it in; one left
        // empty is gone again as soon as the focus leaves it.
        if (grid->model()->rowCount() > records && dice_.chance(0.6)) {
            editCurrentCell();
            break;
        }
    }
}

void TestMonkey::gridMenu()
{
    GridView *grid = Form1->cxGrid1;
    if (grid->model()->rowCount() > 0)
        goToCell(dice_.below(grid->model()->rowCount()), dice_.below(4));
    const QRect cell = grid->visualRect(grid->currentIndex());
    const QPoint at = cell.isValid() ? cell.center() : QPoint(5, 5);
    const bool byMouse = dice_.chance(0.5);
    QContextMenuEvent event(byMouse ? QContextMenuEvent::Mouse : QContextMenuEvent::Keyboard, at,
                            grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
}

QList<QStringList> TestMonkey::circle() const
{
    QList<QStringList> records;
    for (int row = 0; row < store()->RecordCount(); ++row) {
        QStringList cells;
        for (int item = 0; item < 4; ++item)
            cells << store()->GetValue(row, item);
        records << cells;
    }
    return records;
}

// Texts a clipboard or a file carries whole only when they are proper UTF-16:
// a lone surrogate has no UTF-8 form.
bool wellFormed(const QList<QStringList> &cells)
{
    for (const QStringList &row : cells)
        for (const QString &cell : row)
            if (!cell.isValidUtf16())
                return false;
    return true;
}

// The cells a file or a paste carries: the values are the calculation's.
QList<QStringList> withoutValues(QList<QStringList> cells)
{
    for (QStringList &row : cells)
        row = row.mid(0, 3);
    return cells;
}

// What the circle's file carries: the records that hold something, without
// their values.
QList<QStringList> heldRecords(const QList<QStringList> &cells)
{
    QList<QStringList> held;
    for (const QStringList &row : withoutValues(cells))
        if (row != QStringList{QString(), QString(), QString()})
            held << row;
    return held;
}

// An import takes a circle only when every power is empty or an integer.
bool powersImport(const QList<QStringList> &cells)
{
    std::int32_t value = 0;
    for (const QStringList &row : cells)
        if (!row[1].isEmpty() && !numtext::TryStrToInt(row[1].toStdU16String(), value))
            return false;
    return true;
}

// The first record in which two circles differ, both ways, for the report.
QString firstDifference(const QList<QStringList> &expected, const QList<QStringList> &actual)
{
    const auto escaped = [](const QStringList &cells) {
        QStringList out;
        for (const QString &cell : cells)
            out << QString::fromLatin1(cell.left(40).toUtf8().toPercentEncoding());
        return out.join(u'|');
    };
    for (qsizetype row = 0; row < std::max(expected.size(), actual.size()); ++row)
        if (expected.value(row) != actual.value(row))
            return QStringLiteral("record %1: %2 became %3").arg(row).arg(escaped(expected.value(row)), escaped(actual.value(row)));
    return {};
}

// A user finishes the edit at hand before copying cells or turning to
// files; keys for the grid then reach the grid.
void TestMonkey::finishEdit()
{
    if (QWidget *editor = QApplication::focusWidget(); editor && Form1->cxGrid1->isAncestorOf(editor))
        QTest::keyClick(editor, Qt::Key_Return);
    settle();
}

void TestMonkey::copyPasteCells()
{
    GridView *grid = Form1->cxGrid1;
    if (grid->model()->rowCount() == 0)
        return;
    finishEdit();
    goToCell(dice_.below(grid->model()->rowCount()), dice_.below(4));
    for (int i = dice_.below(3); i > 0; --i)
        QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    for (int i = dice_.below(4); i > 0; --i)
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QRect block;
    for (const QItemSelectionRange &range : grid->selectionModel()->selection())
        block |= QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
    QList<QStringList> copied;
    for (int row = block.top(); row <= block.bottom() && block.isValid(); ++row)
        copied << circle()[row].mid(block.left(), block.width());

    // Or what a spreadsheet might have put there: texts, levels and near
    // misses, by tab and line.
    if (dice_.chance(0.4)) {
        copied.clear();
        QString text;
        for (int row = dice_.between(1, 4); row > 0; --row) {
            QStringList cells;
            for (int item = dice_.between(1, 3); item > 0; --item)
                cells << (dice_.chance(0.5) ? texts_.word() : texts_.any());
            text += cells.join(u'\t') + u'\n';
        }
        QApplication::clipboard()->setText(text);
    }

    const int rows = grid->model()->rowCount();
    goToCell(dice_.below(rows), dice_.below(dice_.chance(0.2) ? 4 : 3));
    settle();  // a record inserted and left untouched is gone by now
    // The block lands at the top left of the selection, as in a spreadsheet;
    // a click on the focused cell may have left an earlier block selected.
    QPoint at(grid->currentIndex().column(), grid->currentIndex().row());
    for (const QItemSelectionRange &range : grid->selectionModel()->selection())
        at = QPoint(std::min(at.x(), range.left()), std::min(at.y(), range.top()));
    const QList<QStringList> before = circle();
    const int refusalsBefore = refusals_;
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    if (refusals_ != refusalsBefore) {
        if (circle() != before)
            fail(QStringLiteral("a refused paste changed the grid"));
    } else if (!copied.isEmpty() && wellFormed(copied)) {
        // The value column is passed over: its cells are computed.
        for (int row = 0; row < copied.size(); ++row) {
            const QStringList pasted = circle()[at.y() + row].mid(at.x(), copied[row].size());
            for (int item = 0; item < copied[row].size(); ++item)
                if (at.x() + item != 3 && pasted[item] != copied[row][item])
                    fail(QStringLiteral("pasting what was copied gave other cells: ")
                         + firstDifference({copied[row]}, {pasted}));
        }
    }
}

QString TestMonkey::randomCsv(int records)
{
    const QChar separator = dice_.oneOf({u',', u';', u'\t'});
    const auto quoted = [](QString text) { return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"'; };
    QString text;
    if (dice_.chance(0.5))
        text += QStringLiteral("羁绊名%1对方个人战斗力%1羁绊等级\r\n").arg(separator);
    for (int n = 0; n < records; ++n) {
        QStringList cells = {quoted(texts_.any()), quoted(texts_.number())};
        // Mostly a level of the six or none; now and then a near miss.
        cells << quoted(dice_.chance(0.95) ? dice_.oneOf({QStringLiteral("亲密"), QStringLiteral("仇敌"), QString()})
                                            : texts_.word());
        if (dice_.chance(0.02))
            cells << QStringLiteral("0") << QStringLiteral("extra");
        text += cells.join(separator) + QStringLiteral("\r\n");
    }
    return text;
}

void TestMonkey::importOrExport()
{
    GridView *grid = Form1->cxGrid1;
    const QString path = csvFolder + QStringLiteral("/circle.csv");
    finishEdit();
    const QList<QStringList> before = circle();
    importDeclined_ = false;
    if (dice_.chance(0.5)) {
        if (!grid->exportFile(path)) {
            fail(QStringLiteral("export failed"));
        } else if (grid->importFile(path)) {
            if (!powersImport(before))
                fail(QStringLiteral("a file with a power that is no integer was taken"));
            else if (wellFormed(before) && heldRecords(circle()) != heldRecords(before))
                fail(QStringLiteral("export then import changed the circle: ")
                     + firstDifference(heldRecords(before), heldRecords(circle())));
        } else if (powersImport(before) && wellFormed(before) && !importDeclined_ && !heldRecords(before).isEmpty()) {
            fail(QStringLiteral("a file just exported was refused"));
        } else if (circle() != before) {
            fail(QStringLiteral("a refused import changed the grid"));
        }
        return;
    }
    const int records = dice_.chance(0.8) ? dice_.between(1, 20) : dice_.between(90, 130);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail(QStringLiteral("cannot write %1").arg(path));
        return;
    }
    file.write((dice_.chance(0.5) ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + randomCsv(records).toUtf8());
    file.close();
    if (grid->importFile(path)) {
        if (store()->RecordCount() < records)
            fail(QStringLiteral("an import of %1 records left %2").arg(records).arg(store()->RecordCount()));
    } else if (circle() != before) {
        fail(QStringLiteral("a refused import changed the grid"));
    }
}

// Undo, by key or menu, and redo gives back the circle as it was, cell for
// cell; values included, as the calculation had left them.
void TestMonkey::undoOrRedo()
{
    GridView *grid = Form1->cxGrid1;
    finishEdit();
    grid->setFocus();
    const QList<QStringList> before = circle();
    const int index = grid->undoStack()->index();
    if (dice_.chance(0.3)) {
        QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
        return;
    }
    if (dice_.chance(0.5))
        QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    else
        grid->undoAction()->trigger();
    if (grid->undoStack()->index() == index)
        return;
    QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
    if (circle() != before)
        fail(QStringLiteral("undo then redo changed the circle: ") + firstDifference(before, circle()));
}

void TestMonkey::calculateFriends()
{
    if (dice_.chance(0.8)) {
        clickButton(Form1->Button1);
    } else {
        Form1->Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Form1->Button1, dice_.oneOf({Qt::Key_Return, Qt::Key_Space}));
    }
}

void TestMonkey::ensurePage(int page)
{
    QTabWidget *pages = Form1->PageControl1;
    for (int tries = 0; pages->currentIndex() != page && tries < 3; ++tries) {
        if (dice_.chance(0.5)) {
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(page).center());
        } else {
            QWidget *focus = QApplication::focusWidget();
            if (!focus || !pages->isAncestorOf(focus)) {
                focus = pages->currentIndex() == 0 ? static_cast<QWidget *>(Form1->Edit1) : Form1->cxGrid1;
                focus->setFocus(Qt::MouseFocusReason);
            }
            QTest::keyClick(focus ? focus : pages, Qt::Key_Tab,
                            dice_.chance(0.5) ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        }
        settle();
    }
    if (pages->currentIndex() != page)
        fail(QStringLiteral("page %1 cannot be reached").arg(page));
}

void TestMonkey::switchPage()
{
    QTabWidget *pages = Form1->PageControl1;
    const int other = 1 - pages->currentIndex();
    switch (dice_.below(3)) {
    case 0: ensurePage(other); break;
    case 1:  // the tab row itself, by keyboard
        pages->tabBar()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pages->tabBar(), dice_.chance(0.5) ? Qt::Key_Left : Qt::Key_Right);
        break;
    default:  // a click on the tab already shown
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(pages->currentIndex()).center());
        break;
    }
}

void TestMonkey::clickSomewhere()
{
    const QPoint at(dice_.below(Form1->width()), dice_.below(Form1->height()));
    QWidget *target = Form1->childAt(at);
    if (!target)
        target = Form1;
    const QPoint local = target->mapFrom(Form1, at);
    if (dice_.chance(0.2))
        QTest::mouseDClick(target, Qt::LeftButton, {}, local);
    else
        QTest::mouseClick(target, Qt::LeftButton, {}, local);
}

void TestMonkey::resizeWindow()
{
    if (dice_.chance(0.2))
        Form1->resize(dice_.between(1, 60), dice_.between(1, 60));
    else
        Form1->resize(dice_.between(200, 1600), dice_.between(150, 1100));
}

namespace {
QString difference(const session::SavedGeneral &a, const session::SavedGeneral &b)
{
    for (auto it = a.inputs.cbegin(); it != a.inputs.cend(); ++it)
        if (b.inputs.value(it.key()) != it.value())
            return QStringLiteral("%1 \"%2\" became \"%3\"").arg(it.key(), shortened(it.value()), shortened(b.inputs.value(it.key())));
    if (a.circle.size() != b.circle.size())
        return QStringLiteral("%1 records became %2").arg(a.circle.size()).arg(b.circle.size());
    for (qsizetype i = 0; i < a.circle.size(); ++i)
        if (a.circle[i] != b.circle[i])
            return QStringLiteral("record %1: %2 became %3").arg(i).arg(shortened(a.circle[i].join(u'|')), shortened(b.circle[i].join(u'|')));
    return QString();
}

QString difference(const session::SavedSession &a, const session::SavedSession &b)
{
    if (a.generals.size() != b.generals.size() || a.current != b.current)
        return QStringLiteral("general %1 of %2 became %3 of %4")
            .arg(a.current).arg(a.generals.size()).arg(b.current).arg(b.generals.size());
    for (qsizetype g = 0; g < a.generals.size(); ++g)
        if (const QString change = difference(a.generals[g], b.generals[g]); !change.isEmpty())
            return QStringLiteral("general %1: %2").arg(g).arg(change);
    return QString();
}
}  // namespace

// The main window with its session keeper over the scratch data folder, as
// the program starts them.
TForm1 *TestMonkey::startProgram()
{
    delete Form1;
    Form1 = nullptr;
    auto *form = new TForm1();
    keeper_ = new SessionKeeper(form, sessionFolder, false);
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        qWarning("main window not exposed");
    activate(form);
    settle();
    edits_ = {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit5,
              form->Edit6, form->Edit7, form->Edit9, form->Edit10};
    aptitudes_ = {form->ComboBox21, form->ComboBox22, form->ComboBox23};
    skills_.clear();
    for (int i = 1; i <= 20; ++i)
        skills_ << form->findChild<QComboBox *>(QStringLiteral("ComboBox%1").arg(i));
    return form;
}

// Quits (which saves) and starts again: everything typed comes back.
void TestMonkey::restart()
{
    const session::SavedSession before = keeper_->Capture();
    keeper_->Save();
    startProgram();
    ++restarts_;
    const session::SavedSession after = keeper_->Capture();
    if (after != before)
        fail(QStringLiteral("the window after a restart differs from the one at quit: %1").arg(difference(before, after)));
}

// "重新开始…" by its shortcut or from the page control's context menu.
void TestMonkey::resetSession()
{
    GridView *grid = Form1->cxGrid1;
    QWidget *focus = QApplication::focusWidget();
    // An open cell editor hands its text to the cell when the question takes
    // the focus: the window changes even when the answer is no.
    const bool editing = focus && focus != grid && grid->isAncestorOf(focus);
    const session::SavedSession before = keeper_->Capture();
    resetAnswer_ = 0;
    if (dice_.chance(0.5)) {
        QTest::keyClick(focus && Form1->isAncestorOf(focus) ? focus : Form1, Qt::Key_N, Qt::ControlModifier);
    } else {
        QWidget *target = dice_.chance(0.5) ? static_cast<QWidget *>(Form1->PageControl1->tabBar())
                                            : static_cast<QWidget *>(Form1->Label42);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &event);
    }
    if (resetAnswer_ == 1 && keeper_->Capture() != designed_)
        fail(QStringLiteral("a confirmed reset left something of the session"));
    if (resetAnswer_ != 1 && !editing && keeper_->Capture() != before)
        fail(QStringLiteral("a reset not confirmed changed the window"));
}

namespace {

// Every file and folder below `root` except `keep`.
QStringList entriesBelow(const QString &root, const QStringList &keep)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!keep.contains(path))
            found << path;
    }
    return found;
}

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir csvFiles;
    if (!csvFiles.isValid())
        return 2;
    csvFolder = csvFiles.path();

    // Anything the program saved, as a file or as a setting, would land in
    // one of these.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 2;
    static const char *const places[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                         "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"};
    QStringList folders;
    for (const char *place : places) {
        const QString folder = scratch.filePath(QString::fromLatin1(place));
        QDir().mkpath(folder);
        chmod(QFile::encodeName(folder).constData(), 0700);
        qputenv(place, QFile::encodeName(folder));
        folders << folder;
    }

    sessionFolder = scratch.filePath(QStringLiteral("XDG_DATA_HOME/CombatPower/Project1"));

    // QtTest stops a test function after five minutes; a long run is
    // allowed about 50 ms an action instead.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
        const quint64 actions = envNumber("CPC_MONKEY_ACTIONS", kDefaultActions);
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(std::max<quint64>(300000, actions * 50)));
    }

    int result = 0;
    {
        TApplication app(argc, argv);
        TestMonkey test;
        result = QTest::qExec(&test, argc, argv);
    }

    // The session file and the folders it lives in.
    const QString data = scratch.filePath(QStringLiteral("XDG_DATA_HOME/CombatPower"));
    folders << data << data + QStringLiteral("/Project1") << data + QStringLiteral("/Project1/session.json");
    const QStringList written = entriesBelow(scratch.path(), folders);
    for (const QString &path : written)
        std::fprintf(stderr, "FAIL: written during the run: %s\n", qPrintable(path));
    return written.isEmpty() ? result : 1;
}

#include "test_monkey.moc"
