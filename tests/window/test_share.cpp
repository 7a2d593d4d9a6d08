// A general as a share link on the desktop: the 分享链接 dialog with the link
// and its QR code (a saved code decodes, with zbarimg, to the link),
// 打开分享链接… with links the page made, an older version's link, and
// links that are refused, and a friend's link pasted into the circle.

#include "GeneralsWindow.h"

#include "form/FormState.h"
#include "front_core/share_qr.h"
#include "generals/Generals.h"
#include "generals/GeneralsPage.h"
#include "generals/SessionKeeper.h"
#include "generals/ShareLinks.h"

#include <QClipboard>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const QString kFixtures = QStringLiteral(CPC_SHARE_FIXTURES);

using Run = GeneralsWindow;

Run start(const QString &folder) { return startGeneralsWindow(folder); }

QString fixtureText(const QString &name)
{
    QFile file(kFixtures + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

// The general the fixture links carry, with the form's fresh records after
// its own, as an opened link gives it.
session::SavedGeneral expectedGeneral()
{
    QFile file(kFixtures + u"/general.json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    session::SavedGeneral general = session::FromJson(file.readAll()).session.generals.value(0);
    while (general.circle.size() < 100)
        general.circle << QStringList{QString(), QString(), QString(), u"0"_s};
    return general;
}

// Runs `answer` on the next modal window once it is up.
void onNextModal(const std::function<void(QWidget *)> &answer)
{
    QTimer::singleShot(0, [answer] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        answer(QApplication::activeModalWidget());
    });
}

void clickRole(QWidget *dialog, QMessageBox::ButtonRole role)
{
    auto *box = qobject_cast<QMessageBox *>(dialog);
    QVERIFY(box);
    for (QAbstractButton *button : box->buttons())
        if (box->buttonRole(button) == role)
            return button->click();
}

}  // namespace

class TestShare : public QObject {
    Q_OBJECT

private slots:
    void dialogShowsLinkAndCode();
    void openLink_data();
    void openLink();
    void friendCardBecomesBond();
    void cleanup()
    {
        delete Form1;
        Form1 = nullptr;
    }
};

void TestShare::dialogShowsLinkAndCode()
{
    QTemporaryDir folder;
    const Run run = start(folder.path());
    run.form->PageControl1->setCurrentWidget(run.page);
    QString shown;
    bool coded = false;
    onNextModal([&](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), u"ShareDialog"_s);
        shown = dialog->findChild<QLineEdit *>(u"ShareLinkEdit"_s)->text();
        coded = !dialog->findChild<QLabel *>(u"ShareQrLabel"_s)->pixmap().isNull();
        clickButton(dialog->findChild<QPushButton *>(u"CopyShareLink"_s));
        clickButton(dialog->findChild<QPushButton *>(u"CloseShareDialog"_s));
    });
    clickButton(run.page->button("ShareGeneral"));
    settle();
    QVERIFY(shown.contains(u"#g=1."_s));
    QVERIFY(coded);
    QCOMPARE(QApplication::clipboard()->text(), shown);

    // The form as it starts, without a circle: a code of version 10 or lower.
    const frontcore::QrCode code = frontcore::ShareQrCode(shown.toStdU16String());
    qInfo().noquote() << u"link of the worked example: %1 characters, QR code version %2"_s.arg(shown.size()).arg(code.version);
    QVERIFY(code.version >= 1 && code.version <= 10);

    // A saved code reads back as the link.
    const QString png = folder.filePath(u"二维码.png"_s);
    QVERIFY(run.page->saveQrFile(png, shown));
    const QString zbarimg = QStandardPaths::findExecutable(u"zbarimg"_s);
    if (zbarimg.isEmpty())
        QSKIP("zbarimg (zbar-tools) is not installed");
    QProcess decoder;
    decoder.start(zbarimg, {u"--quiet"_s, u"--raw"_s, png});
    QVERIFY(decoder.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(decoder.readAllStandardOutput()).trimmed(), shown);
}

void TestShare::openLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("add");
    QTest::addColumn<QString>("refusal");  // empty: the general is offered
    const QString damaged = u"这个分享链接已损坏或不完整，无法打开。请让对方重新复制完整的链接。"_s;
    const QString version1 = fixtureText(u"version1.link"_s);
    QTest::newRow("made by the page") << fixtureText(u"page.link"_s) << true << QString();
    QTest::newRow("version 1, in a chat line") << u"看看我的武将 "_s + version1 + u"\n"_s << true << QString();
    QTest::newRow("cancelled") << version1 << false << QString();
    QTest::newRow("newer") << QString(version1).replace(u"#g=1."_s, u"#g=2."_s) << false
                           << u"这个分享链接来自更新版本的战斗力计算器，无法在这个版本中打开。请先更新本程序。"_s;
    QTest::newRow("cut short") << version1.left(version1.size() - 8) << false << damaged;
    QTest::newRow("no link") << u"https://example.org/"_s << false << damaged;
}

void TestShare::openLink()
{
    QFETCH(QString, link);
    QFETCH(bool, add);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    const Run run = start(folder.path());
    const session::SavedGeneral before = run.generals()->at(0);
    SeenBox seen;
    if (refusal.isEmpty())
        onNextModal([&](QWidget *dialog) {
            seen.text = qobject_cast<QMessageBox *>(dialog)->text();
            clickRole(dialog, add ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        });
    else
        answerNextBox(u"Ok"_s, &seen);
    QCOMPARE(run.page->openShareLinkText(link), add);
    settle();
    if (!refusal.isEmpty()) {
        QCOMPARE(seen.text, refusal);
        QCOMPARE(run.generals()->count(), 1);
        return;
    }
    QCOMPARE(seen.text, u"添加武将“赵云”？它会加在现有武将之后，不会覆盖任何武将。"_s);
    QCOMPARE(run.generals()->count(), add ? 2 : 1);
    if (!add)
        return;
    // Beside the one there, which stays as it was; the new one is shown.
    QCOMPARE(run.generals()->current(), 1);
    QCOMPARE(run.generals()->at(0).inputs, before.inputs);
    const session::SavedGeneral opened = formstate::Capture(*run.form);
    const session::SavedGeneral expected = expectedGeneral();
    QCOMPARE(opened.inputs, expected.inputs);
    QCOMPARE(opened.circle, expected.circle);
}

void TestShare::friendCardBecomesBond()
{
    QTemporaryDir folder;
    const Run run = start(folder.path());
    run.form->PageControl1->setCurrentIndex(1);
    GridView *grid = run.form->cxGrid1;
    grid->setCurrentIndex(grid->model()->index(2, 1));
    QApplication::clipboard()->setText(fixtureText(u"version1.link"_s));
    QString label;
    onNextModal([&](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        QVERIFY(input);
        label = input->labelText();
        input->setTextValue(u"亲密"_s);
        input->accept();
    });
    grid->pasteAction()->trigger();
    settle();
    // 赵云's personal total shows 166.7: 167, at the level of 亲密.
    QCOMPARE(label, u"赵云：个人战斗力 167\n羁绊等级："_s);
    QStringList cells;
    for (int column = 0; column < 4; ++column)
        cells << grid->model()->index(2, column).data().toString();
    QCOMPARE(cells, (QStringList{u"赵云"_s, u"167"_s, u"亲密"_s, u"0.668"_s}));

    // A damaged link pastes nothing, and says why.
    QApplication::clipboard()->setText(u"https://h/#g=1.AAAA"_s);
    SeenBox seen;
    answerNextBox(u"Ok"_s, &seen);
    grid->setCurrentIndex(grid->model()->index(3, 0));
    grid->pasteAction()->trigger();
    settle();
    QCOMPARE(seen.text, u"这个分享链接已损坏或不完整，无法打开。请让对方重新复制完整的链接。"_s);
    QCOMPARE(grid->model()->index(3, 0).data().toString(), QString());
}

QTEST_MAIN(TestShare)
#include "test_share.moc"
