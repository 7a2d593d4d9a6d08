// The main program: start the platform, create the main window with the
// keeper of its saved session, run the message loop until the window is
// closed.
//
// Option: --fresh starts in the designed initial state and saves nothing
// (for a shared computer).

#include "Unit1.h"
#include "platform/Application.h"
#include "advice/AdvicePage.h"
#include "generals/GeneralsPage.h"
#include "generals/SessionKeeper.h"

#include <QCommandLineParser>
#include <QIcon>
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
    Application->CreateForm(Form1);

    QCommandLineParser options;
    const QCommandLineOption fresh(QStringLiteral("fresh"));
    options.addOption(fresh);
    // Unknown arguments are no reason to refuse to start.
    options.parse(QCoreApplication::arguments());
    auto *keeper = new SessionKeeper(Form1, session::SessionFile::DefaultFolder(), options.isSet(fresh));
    new GeneralsPage(Form1, keeper);
    new AdvicePage(Form1, keeper);

    return Application->Run();
}
