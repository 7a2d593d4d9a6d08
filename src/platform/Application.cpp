#include "Application.h"

#include "LocaleFormat.h"
#include "front_core/messages.h"
#include "number_text/errors.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QWidget>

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

int TApplication::ExecBox(QDialog &box)
{
    QPointer<QWidget> active = activeWindow();
    QPointer<QWidget> focus = focusWidget();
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
