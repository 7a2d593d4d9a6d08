// The main program: start the platform, create the main window, run the
// message loop until the window is closed.

#include "Unit1.h"
#include "platform/Application.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);  // reads the format settings
    QIcon icon;
    for (int size : {16, 24, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/combat-power-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    // Lets Wayland compositors match the window to its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.combatpower.Calculator"));

    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->CreateForm(Form1);
    return Application->Run();
}
