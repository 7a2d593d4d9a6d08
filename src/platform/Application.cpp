#include "Application.h"

#include "LocaleFormat.h"
#include "front_core/messages.h"
#include "number_text/errors.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

TApplication *Application = nullptr;

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    Application = this;
    setApplicationVersion(QStringLiteral("1.0.0.0"));
    // Names the per-user data folder (CombatPower/Project1), whatever the
    // executable is called; the application name stays the window class the
    // desktop entry expects.
    setOrganizationName(QStringLiteral("CombatPower"));
    setApplicationName(QStringLiteral("Project1"));
    KeepNoToolkitSettings();
    // The file itself, not argv[0]: a launcher may pass any name there.
    title_ = TitleFromFileName(QFileInfo(applicationFilePath()).fileName());
    LoadQtTranslations();
    UpdateFormatSettings();
#ifdef Q_OS_WIN
    WatchRegionalSettings();
#endif
}

TApplication::~TApplication()
{
    delete mainForm_.data();
    Application = nullptr;
}

void TApplication::KeepNoToolkitSettings()
{
#ifndef Q_OS_WIN
    // Qt's file dialog writes its recent folders into Qt's shared settings
    // file (QtProject.conf) each time it closes, and nothing turns that off.
    // The program keeps no file but its session, so the user's settings files
    // are looked for under /dev/null, where none can be made: the dialog's
    // writes fail quietly and it starts where the program tells it to.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
#endif
}

void TApplication::LoadQtTranslations()
{
    // The program speaks Chinese, so Qt's own dialogs (the file dialog's
    // buttons and labels) do too, whatever the system's language. The
    // catalogue is Debian's qt6-translations-l10n file, built into the
    // program on every platform (src/platform/CMakeLists.txt).
    auto *qt = new QTranslator(this);
    if (qt->load(QStringLiteral(":/translations/qtbase_zh_CN.qm")))
        installTranslator(qt);
    else
        delete qt;
}

int TApplication::Run()
{
    if (mainForm_)
        mainForm_->show();
    return exec();
}

QString TApplication::TitleFromFileName(const QString &fileName)
{
    QString title = fileName.left(fileName.indexOf(u'.'));
    if (title.size() > 1)
        title = title.left(1) + title.mid(1).toLower();
    return title;
}

QString TApplication::MessageText(const QString &message)
{
    const std::u16string text = frontcore::ErrorBoxText(message.toStdU16String());
    // Every code unit as it is: Qt's UTF-16 decoding would drop a leading U+FEFF.
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

void TApplication::HandleException(std::exception_ptr error) noexcept
{
    try {
        try {
            std::rethrow_exception(error);
        } catch (const numtext::Exception &e) {
            ShowException(QString::fromStdU16String(e.Message()));
        } catch (const std::exception &e) {
            ShowException(QString::fromUtf8(e.what()));
        } catch (...) {
            ShowException(QStringLiteral("Unknown error"));
        }
    } catch (...) {
        // Showing the error failed too (out of memory): nothing more to do
        // than to let the program go on.
    }
}

void TApplication::ShowException(const QString &message)
{
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QMessageBox box(QMessageBox::Critical, title_, MessageText(message), QMessageBox::Ok, activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(QStringLiteral("ErrorBox"));
    ExecBox(box);
}

void TApplication::PlaceOverWindow(QDialog &box)
{
    // A box of no window (no window was active) still belongs to the
    // program's window, and opens over it rather than where the screen puts
    // a window of its own.
    if (!box.parentWidget() && mainForm_ && mainForm_->isVisible())
        box.setParent(mainForm_, box.windowFlags());
    QWidget *window = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    if (!window || !window->isVisible())
        return;
    // Right after start the window manager may not have placed the window
    // yet: its place is known once it is shown on screen.
    if (QWindow *handle = window->windowHandle(); handle && !handle->isExposed()) {
        QEventLoop wait;
        QTimer::singleShot(1000, &wait, &QEventLoop::quit);
        connect(handle, &QWindow::visibleChanged, &wait, &QEventLoop::quit);
        connect(handle, &QWindow::xChanged, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The dialog then centres itself over its parent's window as it shows.
}

int TApplication::ExecBox(QDialog &box)
{
    QPointer<QWidget> active = activeWindow();
    QPointer<QWidget> focus = focusWidget();
    PlaceOverWindow(box);
    const int result = box.exec();

    if (active) {
        // The platform hands activation back asynchronously; the user's next
        // action must already find the window active with its focus. Input
        // waits meanwhile, so no other handler can run in between.
        active->activateWindow();
        if (focus && focus->window() == active)
            focus->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return result;
}

bool TApplication::event(QEvent *event)
{
    // Qt sends the locale change to the application object itself, so the
    // settings are read again here; no event filter is needed for it.
    if (event->type() == QEvent::LocaleChange)
        UpdateFormatSettings();
    return QApplication::event(event);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    // Handlers are guarded where they are connected; this is the safety net
    // for anything else that throws while an event is delivered.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}
