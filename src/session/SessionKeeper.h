#pragma once
// Keeps the player's session across runs: the personal page's inputs and the
// whole friend circle go to the session file (SessionFile.h) after each
// calculation and at quit, and come back over the designed initial state at
// the next start.
//
// Made by the main program right after the main form, before it is shown:
// the constructor notes the form's designed texts for the reset action, and
// restores the saved session once FormShow has filled the grid. With
// `fresh` (the --fresh option) it neither reads nor writes anything.
//
// Problems with the file are told in one box each, with the application's
// title: a file that could not be used (kept aside, clean start), and the
// first failed save of a run (the last good file stays, the program goes on).

#include "SessionFile.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QComboBox;
class QLineEdit;
class TForm1;

class SessionKeeper : public QObject {
public:
    SessionKeeper(TForm1 *form, const QString &folder, bool fresh);

    // The inputs and the circle as the form shows them.
    session::SavedSession Capture() const;
    // Puts a saved session into the form; false, with the form unchanged,
    // when it does not fit the form (an unknown or missing control, a text
    // that a drop-down list does not hold).
    bool Apply(const session::SavedSession &saved);

    // Reads the file into the form, or sets an unusable one aside.
    void Restore();
    void Save();
    // Back to the designed initial state, saved at once; no question asked.
    void Reset();
    // "重新开始…" (Ctrl+N, and the page control's context menu): asks first.
    QAction *ResetAction() const { return resetAction_; }

    const session::SessionFile &File() const { return file_; }

private:
    void askReset();
    void tell(const QString &text);

    struct Designed {
        QStringList edits;
        QStringList comboTexts;
        QList<int> comboIndexes;
        QStringList outputs;
        QString total;
    };

    QPointer<TForm1> form_;
    session::SessionFile file_;
    bool fresh_;
    // Set while an unusable file could not be moved aside: it must not be
    // written over.
    bool blocked_ = false;
    bool saveFailureTold_ = false;
    QList<QLineEdit *> edits_;
    QList<QComboBox *> combos_;
    QList<QLineEdit *> outputs_;
    Designed designed_;
    QAction *resetAction_;
};
