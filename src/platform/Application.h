#pragma once
// The application object: start-up of the platform layer, the main form, the
// message loop, and the guard that keeps every error of an event handler out
// of Qt's event loop and shows it in the error box instead.
//
// Handlers are run through Guard(); whatever leaves them goes to
// HandleException(): every error is shown by
// ShowException() in a modal box (stop icon, one OK button, the application
// title), after which the program simply goes on. A calculation shows the
// error its rules report through ShowException() itself.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QString>

#include <exception>
#include <utility>

#include "number_text/errors.h"

class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    // Creates a form, stores it in `ref`, and makes the first one created the
    // main form, which Run() shows and which the application owns.
    template <class TForm>
    void CreateForm(TForm *&ref)
    {
        ref = new TForm();
        if (!mainForm_)
            mainForm_ = ref;
    }

    // Shows the main form and runs the message loop until it is closed.
    int Run();

    // The title of error boxes: the executable's file name without folder,
    // cut before its first ".", then all but the first character lower-cased.
    // Ex: "Project1" -> "Project1"; "MYCALC.EXE" -> "Mycalc"; "calc.old.exe" -> "calc".
    QString Title() const { return title_; }
    static QString TitleFromFileName(const QString &fileName);

    // The error box text: the message, plus a full stop when its last
    // character's code is above that of "." (so ")" or "." end it as is).
    static QString MessageText(const QString &message);

    // Runs a handler; no exception leaves this function.
    template <class F>
    void Guard(F &&handler) noexcept
    {
        try {
            std::forward<F>(handler)();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }

    void HandleException(std::exception_ptr error) noexcept;
    void ShowException(const QString &message);
    // Runs a modal box over the program's window (also when no window was
    // active) and hands the window that was active its activation and focus
    // back at once (the platform does so only later).
    int ExecBox(QDialog &box);

    bool notify(QObject *receiver, QEvent *event) override;

    // Keeps Qt from writing settings files of its own (the file dialog's
    // recent folders); the program writes only its session file.
    static void KeepNoToolkitSettings();

protected:
    bool event(QEvent *event) override;

private:
    void LoadQtTranslations();
    void PlaceOverWindow(QDialog &box);
    QPointer<QWidget> mainForm_;
    QString title_;
};

// The one application object, set by TApplication's constructor.
extern TApplication *Application;
