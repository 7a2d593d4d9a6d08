// A preload library that plays a user against the real executable, for the
// kill test (tests/window/test_session_kill.cpp), without a line of test code
// in the program itself.
//
// Loaded with LD_PRELOAD, it starts once the application's event loop runs,
// finds the main window by its object name, and writes to standard output,
// one line each:
//   restored <state>   the window as the program started it
//   calc <state>       just before a calculation (a button, or a page switch)
//   saved <state>      once that calculation and everything after it is done
//   quit <state>       just before it closes the main window, which ends the
//                      program the normal way (one run in eight does so)
//   box <text>         a modal box came up (the kill test allows none)
// where <state> is a one-line JSON object: "inputs" maps every enabled text
// box and every list box of the personal page to its text, "circle" holds
// the friend grid's cells record by record. In between it types random
// inputs, edits, inserts and deletes friend records, as fast as the event
// loop lets it, until it is killed or quits. CPC_DRIVER_SEED seeds its
// choices.

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <unistd.h>

namespace {

void say(const char *what, const QByteArray &text)
{
    const QByteArray line = QByteArray(what) + ' ' + text + '\n';
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, line.constData() + done, size_t(line.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

class Driver : public QObject {
public:
    explicit Driver(QWidget *form)
        : QObject(form), form_(form), dice_(quint32(qEnvironmentVariableIntValue("CPC_DRIVER_SEED")))
    {
        grid_ = form->findChild<QTableView *>(QStringLiteral("cxGrid1"));
        pages_ = form->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
        // The form's boxes: not the grid's editors, nor the advice page's
        // questions (its costs are kept apart from the generals).
        const QWidget *advice = form->findChild<QWidget *>(QStringLiteral("AdvicePage"));
        const auto formBox = [&](const QWidget *box) {
            return !grid_->isAncestorOf(box) && !(advice && advice->isAncestorOf(box));
        };
        for (QLineEdit *edit : form->findChildren<QLineEdit *>())
            if (!edit->isReadOnly() && !qobject_cast<QComboBox *>(edit->parentWidget()) && formBox(edit))
                edits_ << edit;
        for (QComboBox *box : form->findChildren<QComboBox *>())
            if (formBox(box))
                boxes_ << box;
        say("restored", state());
        if (dice_.bounded(8) == 0)
            stepsToQuit_ = dice_.bounded(5, 80);
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        timer_.start(0);
    }

private:
    QByteArray state() const
    {
        QJsonObject inputs;
        for (const QLineEdit *edit : edits_)
            inputs.insert(edit->objectName(), edit->text());
        for (const QComboBox *box : boxes_)
            inputs.insert(box->objectName(), box->currentText());
        QJsonArray circle;
        const QAbstractItemModel *model = grid_->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QJsonArray cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells.append(model->index(row, column).data(Qt::EditRole).toString());
            circle.append(cells);
        }
        return QJsonDocument(QJsonObject{{QStringLiteral("inputs"), inputs}, {QStringLiteral("circle"), circle}})
            .toJson(QJsonDocument::Compact);
    }

    QString number(int digits)
    {
        QString text = QString::number(dice_.bounded(1, 10));
        for (int i = 1; i < digits; ++i)
            text += QChar(u'0' + dice_.bounded(10));
        return text;
    }

    QString name()
    {
        static const QStringList names = {QStringLiteral("赵云"), QStringLiteral("张飞, \"翼德\""),
                                          QStringLiteral("关羽\n云长"), QStringLiteral("ＡＢ１😀"),
                                          QStringLiteral("a\tb"), QString(QChar(0xD800)), QString()};
        return names[dice_.bounded(int(names.size()))];
    }

    void step()
    {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            say("box", modal->property("text").toString().toUtf8().replace('\n', ' '));
            modal->close();
            return;
        }
        if (stepsToQuit_ > 0 && --stepsToQuit_ == 0) {
            timer_.stop();
            say("quit", state());
            form_->close();
            return;
        }
        QAbstractItemModel *model = grid_->model();
        const int rows = model->rowCount();
        switch (dice_.bounded(10)) {
        case 0: {
            QLineEdit *edit = edits_[dice_.bounded(int(edits_.size()))];
            const bool isName = edit->objectName() == QLatin1String("Edit1") || edit->objectName() == QLatin1String("Edit3")
                                || edit->objectName() == QLatin1String("Edit9");
            edit->setText(isName ? name() : number(dice_.bounded(1, 8)) + QStringLiteral(".5"));
            break;
        }
        case 1: {
            QComboBox *box = boxes_[dice_.bounded(int(boxes_.size()))];
            if (box->isEditable())
                box->setEditText(QStringList{"S", "A", "B", "C", "x", ""}[dice_.bounded(6)]);
            else
                box->setCurrentIndex(dice_.bounded(box->count()));
            break;
        }
        case 2:
        case 3:
        case 4: {
            if (rows == 0)
                break;
            // Mostly the first records, so that many are complete bonds.
            const int row = dice_.bounded(std::min(rows, dice_.bounded(2) ? 12 : rows));
            const int column = dice_.bounded(3);
            static const QStringList levels = {"仇敌", "认识", "信赖", "亲密", "结拜", "夫妻", ""};
            const QString text = column == 0   ? name()
                                 : column == 1 ? number(dice_.bounded(1, 7))
                                               : levels[dice_.bounded(int(levels.size()))];
            model->setData(model->index(row, column), text);
            break;
        }
        case 5:
            if (rows < 400)
                model->insertRows(dice_.bounded(rows + 1), dice_.bounded(1, 40));
            break;
        case 6:
            if (rows > 0)
                model->removeRows(dice_.bounded(rows), 1);
            break;
        default: calculate(); break;
        }
    }

    void calculate()
    {
        say("calc", state());
        switch (dice_.bounded(3)) {
        case 0: form_->findChild<QPushButton *>(QStringLiteral("Button2"))->click(); break;
        case 1: form_->findChild<QPushButton *>(QStringLiteral("Button1"))->click(); break;
        default: pages_->setCurrentIndex(1 - pages_->currentIndex()); break;
        }
        say("saved", state());
    }

    QWidget *form_;
    QTableView *grid_ = nullptr;
    QTabWidget *pages_ = nullptr;
    QList<QLineEdit *> edits_;
    QList<QComboBox *> boxes_;
    QRandomGenerator dice_;
    QTimer timer_;
    int stepsToQuit_ = 0;
};

void startDriver()
{
    // Queued: runs once the main window is shown and the event loop is on.
    QTimer::singleShot(0, qApp, [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("Form1")) {
                new Driver(window);
                return;
            }
        say("box", "no main window");
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
