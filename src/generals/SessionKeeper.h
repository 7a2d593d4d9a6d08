#pragma once
// Keeps the player's session across runs: every general (Generals.h) with
// its inputs, friend circle and results goes to the session file
// (session/SessionFile.h) after each calculation (TForm1::calculated), after
// each change to the generals, and at quit; it comes back over the designed
// initial state at the next start. The writes happen on a thread of their
// own (session/SessionWriter.h): a click does not wait for the disk.
//
// Made by the main program right after the main form, before it is shown.
// Once FormShow has filled the grid (TForm1::firstShown) it notes the
// form's designed state, for the reset and for a new empty general, and
// restores the saved session. With `fresh` (the --fresh option) it neither
// reads nor writes anything.
//
// Problems with the file are told in one box each, with the application's
// title: a file that could not be used (kept aside, clean start), and the
// first failed save of a run (the last good file stays, the program goes on).

#include "generals/SessionFile.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class Generals;
class QAction;
class TForm1;

namespace session {
class SessionWriter;
}

class SessionKeeper : public QObject {
public:
    SessionKeeper(TForm1 *form, const QString &folder, bool fresh);
    ~SessionKeeper() override;

    Generals *generals() const { return generals_; }

    // Every general, the current one as the form shows it.
    session::SavedSession Capture() const;
    // Puts a saved session into the form and the generals; false, with
    // nothing changed, when a general does not fit the form (formstate::Fits).
    bool Apply(const session::SavedSession &saved);

    // Reads the file into the form, or sets an unusable one aside.
    void Restore();
    // Hands the session to the writer; returns at once.
    void Save();
    // Returns once every save handed over is on disk (or failed).
    void WaitForSaves();
    // Back to the designed initial state, one general, saved at once; no
    // question asked.
    void Reset();
    // "重新开始…" (Ctrl+N, and the page control's context menu): asks first.
    QAction *ResetAction() const { return resetAction_; }
    // The form as designed: a new, empty general.
    const session::SavedGeneral &Designed() const { return designed_; }

private:
    void noteDesigned();
    void askReset();
    void tell(const QString &text);
    void saveFailed(const QString &error);

    QPointer<TForm1> form_;
    Generals *generals_;
    session::SessionFile file_;
    bool fresh_;
    // Set while an unusable file could not be moved aside: it must not be
    // written over.
    bool blocked_ = false;
    bool saveFailureTold_ = false;
    session::SavedGeneral designed_;
    // The current item of each list as designed (an editable one may show a
    // text without one), in the order of FormFields.h.
    QList<int> designedItems_;
    QAction *resetAction_;
    std::unique_ptr<session::SessionWriter> writer_;
};
