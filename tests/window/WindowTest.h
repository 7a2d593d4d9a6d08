#pragma once
// Support for the window tests: a fresh main window per test, typing as a
// user types, and a watcher that answers the error box and records what it
// showed.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QTabBar>
#include <QPushButton>

#include <utility>

#include "Unit1.h"
#include "grid/CsvText.h"
#include "platform/Application.h"
#include "platform/ErrorMark.h"

struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    int pageAtDisplay = -1;  // PageControl1's current page while the box was up
    bool overWindow = false;  // a box of the main window, centred over it
};

// Arm it before an action that may show error boxes; every box that opens
// meanwhile is recorded and closed with its OK button.
class ErrorBoxWatcher : public QObject {
public:
    ErrorBoxWatcher()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }
    QList<ShownBox> boxes;

    QStringList texts() const
    {
        QStringList out;
        for (const ShownBox &b : boxes)
            out << b.text;
        return out;
    }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || handled_.contains(box))
            return;
        handled_ << box;
        ShownBox shown;
        shown.title = box->windowTitle();
        shown.text = box->text();
        shown.icon = box->icon();
        shown.buttons = int(box->buttons().size());
        if (Form1) {
            shown.pageAtDisplay = Form1->PageControl1->currentIndex();
            const QPoint middle = box->frameGeometry().center();
            const QRect window = Form1->frameGeometry();
            shown.overWindow = box->parentWidget() && box->parentWidget()->window() == Form1 &&
                               window.adjusted(window.width() / 3, window.height() / 3, -window.width() / 3,
                                               -window.height() / 3)
                                   .contains(middle);
        }
        boxes << shown;
        QTest::keyClick(box, Qt::Key_Return);
        if (box->isVisible())
            box->button(QMessageBox::Ok)->click();
    }
    QTimer timer_;
    QList<QPointer<QMessageBox>> handled_;
};

// What a message box showed when answerNextBox answered it.
struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next message box once it is up, from inside its own event
// loop: "Yes", "No" and "Ok" click that button, any other answer is a key
// name pressed there (e.g. "Escape"). What the box showed goes to `seen`
// when given. The poll is a child of `owner`: deleting it stops a poll whose
// box never came.
inline void answerNextBox(const QString &answer, SeenBox *seen = nullptr, QObject *owner = QCoreApplication::instance())
{
    auto *poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        if (seen)
            *seen = {true, box->windowTitle(), box->text(), box->standardButtons(),
                     box->standardButton(box->defaultButton())};
        const QList<std::pair<QString, QMessageBox::StandardButton>> buttons = {
            {QStringLiteral("Yes"), QMessageBox::Yes},
            {QStringLiteral("No"), QMessageBox::No},
            {QStringLiteral("Ok"), QMessageBox::Ok},
        };
        for (const auto &[name, button] : buttons) {
            if (answer == name) {
                QTest::mouseClick(box->button(button), Qt::LeftButton);
                return;
            }
        }
        // The box takes the focus a moment after it shows; a key sent to
        // where the focus was would miss it.
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != box)
            target = box;
        QTest::keyClick(target, QKeySequence::fromString(answer)[0].key());
    });
    poll->start(5);
}

// Types text key by key; characters beyond ASCII arrive as an input method
// would deliver them, as key events carrying their text.
inline void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString unit(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            unit += text[++i];
        if (unit.size() == 1 && unit[0].unicode() >= 0x20 && unit[0].unicode() < 0x7f)
            QTest::keyClick(widget, char(unit[0].unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, unit, Qt::NoModifier);
    }
}

// After an error box the main window gets its activation back through the
// platform, asynchronously; a user's next keystroke waits for it too.
inline void waitUntilActive(QWidget *window)
{
    QTRY_COMPARE(QApplication::activeWindow(), window);
}

// Replaces a line edit's text by typing, as a user does.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    waitUntilActive(edit->window());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    if (!text.isEmpty())
        typeText(edit, text);
}

// Replaces an editable combo box's text by typing.
inline void typeInto(QComboBox *box, const QString &text)
{
    typeInto(box->lineEdit(), text);
}

// Picks a drop-down list item by keyboard: Home, then Down to the item.
inline void pickItem(QComboBox *box, int index)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

// Makes a window the active one, as the user's click on it would, and waits
// until the platform says so.
inline void activate(QWidget *window)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("window not active");
}

// Shows a main window and makes it the active one.
inline void showActive(TForm1 *form)
{
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        qWarning("main window not exposed");
    activate(form);
}

// A fresh main window, shown (so FormShow has run), personal page current.
inline TForm1 *showFreshForm()
{
    delete Form1;
    Form1 = nullptr;
    auto *form = new TForm1();
    showActive(form);
    return form;
}

inline void clickButton(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Lets the event loop run between two user actions, as it does between a
// user's keystrokes: closed cell editors are deleted, queued work is done.
inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Edits one grid cell as a user does: select it, F2, type or pick, Enter.
// An empty text empties the cell.
inline void editCell(GridView *grid, int row, int column, const QString &text)
{
    const QModelIndex index = grid->model()->index(row, column);
    settle();
    waitUntilActive(grid->window());
    grid->setFocus();
    grid->setCurrentIndex(index);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget *editor = QApplication::focusWidget();
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        pickItem(box, box->findText(text));
        QTest::keyClick(box, Qt::Key_Return);
        settle();  // the delegate commits on the next turn of the event loop
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_Delete);
        if (!text.isEmpty())
            typeText(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        settle();
    } else {
        QFAIL("no editor opened");
    }
}

// Fills a friend record through the grid's editors; empty texts are skipped.
inline void enterBond(int row, const QString &name, const QString &power, const QString &level)
{
    GridView *grid = Form1->cxGrid1;
    if (!name.isEmpty())
        editCell(grid, row, formfields::BondName, name);
    if (!power.isEmpty())
        editCell(grid, row, formfields::BondPower, power);
    if (!level.isEmpty())
        editCell(grid, row, formfields::BondLevel, level);
}

// The friend circle's value column: one record's value, or every record's
// set to `text` (so that a test sees which values a calculation wrote).
inline QString valueCell(int row)
{
    return Form1->cxGrid1TableView1->DataController()->GetValue(row, formfields::BondValue);
}

inline void setValueColumn(const QString &text)
{
    GridModel *store = Form1->cxGrid1TableView1->DataController();
    for (int row = 0; row < store->RecordCount(); ++row)
        store->SetValue(row, formfields::BondValue, text);
}

// Every record of the circle a bond of `power` at `level`, its value
// calculated, so that the personal calculation adds the values.
inline void fillCircle(const QString &power, const QString &level)
{
    GridModel *store = Form1->cxGrid1TableView1->DataController();
    for (int row = 0; row < store->RecordCount(); ++row) {
        store->SetValue(row, formfields::BondName, QStringLiteral("羁绊%1").arg(row));
        store->SetValue(row, formfields::BondPower, power);
        store->SetValue(row, formfields::BondLevel, level);
    }
    calfriends();
}

// The tip balloon showing `tip`, visible on the window's current page, or
// null when there is none.
inline TipBalloon *visibleBalloon(const QString &tip)
{
    for (TipBalloon *balloon : Form1->findChildren<TipBalloon *>())
        if (balloon->text() == tip && balloon->isVisible())
            return balloon;
    return nullptr;
}

// Every result as the window shows it, in the order the rules write them.
inline QStringList shownResults(const TForm1 *form)
{
    QStringList texts;
    for (std::size_t n = 0; n < formfields::kOutputs.size(); ++n)
        texts << formfields::ShownText(form->OutputControl(n));
    return texts;
}

namespace csvtext {

// A CSV file this program wrote (UTF-8, comma-separated), read back for a
// test to compare with what was written.
inline Table readFile(QByteArrayView bytes)
{
    QString error;
    const QString text = decodeFile(bytes, &error);
    if (!error.isEmpty())
        return {{}, error, 0};
    return readText(text, ',');
}

}  // namespace csvtext
