// The main program: start the platform, create the main window with the
// keeper of its saved session, run the message loop until the window is
// closed.
//
// Option: --fresh starts in the designed initial state and saves nothing
// (for a shared computer).

#include "Unit1.h"
#include "platform/Application.h"
#include "GeneralsPage.h"
#include "SessionKeeper.h"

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

// The icon belongs to the title bar and the taskbar, not to the window's
// first frame: its five images are decoded once that frame is out.
class IconAfterFirstFrame : public QObject {
public:
    explicit IconAfterFirstFrame(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so that the frame being painted reaches the screen first.
            QTimer::singleShot(0, this, [this] {
                QApplication::setWindowIcon(ApplicationIcon());
                deleteLater();
            });
        }
        return false;
    }
};

}  // namespace

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);  // reads the format settings
    // Lets Wayland compositors match the window to its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.combatpower.Calculator"));

    Application->CreateForm(Form1);

    QCommandLineParser options;
    const QCommandLineOption fresh(QStringLiteral("fresh"));
    options.addOption(fresh);
    // Unknown arguments are no reason to refuse to start.
    options.parse(QCoreApplication::arguments());
    auto *keeper = new SessionKeeper(Form1, session::SessionFile::DefaultFolder(), options.isSet(fresh));
    new GeneralsPage(Form1, keeper);

    new IconAfterFirstFrame(Form1);
    return Application->Run();
}
