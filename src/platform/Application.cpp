#include "Application.h"

#include "LocaleFormat.h"
#include "number_text/errors.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

TApplication *Application = nullptr;

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    Application = this;
    setApplicationVersion(QStringLiteral("1.0.0.0"));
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

void TApplication::Initialize() {}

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
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void TApplication::HandleException(std::exception_ptr error) noexcept
{
    try {
        if (QWidget *grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        try {
            std::rethrow_exception(error);
        } catch (const numtext::EAbort &) {
            return;
        } catch (const numtext::Exception &e) {
            const std::u16string &m = e.Message();
            ShowException(QString(reinterpret_cast<const QChar *>(m.data()), qsizetype(m.size())));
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
    QPointer<QWidget> active = activeWindow();
    QPointer<QWidget> focus = focusWidget();

    QMessageBox box(QMessageBox::Critical, title_, MessageText(message), QMessageBox::Ok, active);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();

    if (active) {
        // The platform hands activation back asynchronously; the user's next
        // action must already find the window active with its focus.
        active->activateWindow();
        QApplication::setActiveWindow(active);
        if (focus && focus->window() == active)
            focus->setFocus(Qt::OtherFocusReason);
    }
}

bool TApplication::event(QEvent *event)
{
    // Seen here on the application object alone, rather than by a filter
    // that every event of every widget would pass through.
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
