#pragma once
// Small behaviours the window's controls need beyond what the Qt widgets do
// by themselves.

#include <QObject>

class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QTabWidget;

// Shows a calculation's result in an output box.
void SetOutputText(QLineEdit *box, const QString &text);

// Sets a caption label's text; the label grows to the right from its left
// edge, on one line.
void SetCaption(QLabel *label, const QString &caption);

// A focused push button clicks on Enter and Return as well as on Space
// (QPushButton takes Enter only inside dialogs).
void ClickOnEnter(QPushButton *button);

// Ctrl+Tab and Ctrl+Shift+Tab select the next or previous page while the
// focus is anywhere inside the page control. Combo boxes and item views would
// otherwise swallow the keys, so they are taken before any widget sees them.
class PageSwitchKeys : public QObject {
public:
    explicit PageSwitchKeys(QTabWidget *pages);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTabWidget *pages_;
};
