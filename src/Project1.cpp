// The main program: start the platform, make sure no other copy holds the
// data folder (generals/SingleCopy.h: a second copy brings the first one's
// window to the front and ends), create the main window with the keeper of
// its saved session, run the message loop until the window is closed.
//
// Option: --fresh starts in the designed initial state and saves nothing
// (for a shared computer); it runs beside another copy.

#include "Unit1.h"
#include "platform/Application.h"
#include "advice/AdvicePage.h"
#include "generals/GeneralsPage.h"
#include "generals/SessionKeeper.h"
#include "generals/SingleCopy.h"

#include <QCommandLineParser>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>

namespace {

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/combat-power-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);  // reads the format settings
    // Lets Wayland compositors match the window to its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.combatpower.Calculator"));

    QApplication::setWindowIcon(ApplicationIcon());

    QCommandLineParser options;
    const QCommandLineOption fresh(QStringLiteral("fresh"));
    options.addOption(fresh);
    // Unknown arguments are no reason to refuse to start.
    options.parse(QCoreApplication::arguments());
    const QString folder = session::SessionFile::DefaultFolder();
    session::SingleCopy copy(options.isSet(fresh) ? QString() : folder);
    switch (copy.Take()) {
    case session::SingleCopy::Owner: break;
    case session::SingleCopy::Shown: return 0;
    case session::SingleCopy::Busy: {
        QMessageBox box(QMessageBox::Warning, Application->Title(), copy.BusyText());
        box.setObjectName(QStringLiteral("BusyBox"));
        box.setTextFormat(Qt::PlainText);
        Application->ExecBox(box);
        return 1;
    }
    }

    Application->CreateForm(Form1);
    auto *keeper = new SessionKeeper(Form1, folder, options.isSet(fresh));
    new GeneralsPage(Form1, keeper);
    new AdvicePage(Form1, keeper);
    copy.Serve(Form1);

    return Application->Run();
}
