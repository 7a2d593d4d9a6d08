#pragma once
// Small behaviours the window's controls need beyond what the Qt widgets do
// by themselves.

#include <QList>
#include <QObject>
#include <QPoint>

#include <utility>

class QColor;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QTabWidget;
class QWidget;

// Shows a calculation's result in an output box, from its first character.
void SetOutputText(QLineEdit *box, const QString &text);

// Shows a result as out of date (struck through, which keeps its contrast
// in light and dark; described as "未更新" to screen readers) or as current.
void MarkStale(QWidget *result, bool stale);
bool IsStale(const QWidget *result);

// Lowers the text of a box that holds Chinese so that its ideographs sit in
// the middle of the box, as digits do: they reach higher above the
// baseline than the box's font, by which the box centres its line.
void CentreChineseText(QLineEdit *box);

// Sets a caption label's text; the label grows to the right from its left
// edge, on one line.
void SetCaption(QLabel *label, const QString &caption);

// Makes a line edit an output box: dark grey text on the button face (a
// contrast of at least 4.5:1 as drawn), selectable and copyable but not for typing
// (read-only, so no caret; focused by a click, never by Tab). Its text is
// written with SetOutputText, which shows it from the first character; the
// whole text is its tooltip while it is wider than the box.
void SetUpOutputBox(QLineEdit *box);

// The lightest mix of `ink` into `background` whose contrast with the
// background is at least 5:1, so that text drawn in it keeps the 4.5:1 that
// WCAG asks of text even where smoothing lightens its strokes.
QColor ReadableInk(const QColor &background, const QColor &ink);
double ContrastRatio(const QColor &first, const QColor &second);

// The results of a page, each with the caption beside it. Every result gets
// a context menu that copies it alone or all of them (复制全部结果), the
// results added in the order of the form's outputs.
class ResultsCopy : public QObject {
public:
    // `name` is the box holding the general's name.
    ResultsCopy(QObject *parent, const QLineEdit *name);

    // A result shown in a box or by a label; a label then becomes
    // selectable by mouse.
    void add(QLabel *caption, QWidget *result);

    // The general's name, then each result once (front_core's AllResultsText).
    QString allResults() const;

private:
    void offerMenu(QWidget *result);

    QList<std::pair<QLabel *, QWidget *>> results_;
    const QLineEdit *name_;
};

// Keeps a one-line label inside the window: it stays at its designed place
// (where it is now) while its text fits between there and the right edge of
// its parent and of the window, and otherwise moves left as far as needed;
// looked at again whenever the label or the window changes size.
class KeepInsideWindow : public QObject {
public:
    explicit KeepInsideWindow(QLabel *label);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QLabel *label_;
    QPoint designed_;
};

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
