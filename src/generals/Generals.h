#pragma once
// The player's generals: each with its own inputs, friend circle and
// results. The form shows one, the current one; the others are kept as
// texts (session::SavedGeneral) and put into the form on a switch.
//
// There is always at least one general. Every change (add, switch, rename,
// remove, and a new list from a saved session) says so through changed().

#include <QList>
#include <QObject>
#include <QPointer>

#include "generals/SessionFormat.h"

class TForm1;

class Generals : public QObject {
    Q_OBJECT

public:
    // Starts with the one general the form shows.
    explicit Generals(TForm1 *form);

    qsizetype count() const { return generals_.size(); }
    qsizetype current() const { return current_; }
    // The general at `index`; the current one as the form shows it now.
    session::SavedGeneral at(qsizetype index) const;
    // Every general, in order, the current one as the form shows it now.
    QList<session::SavedGeneral> all() const;

    // Appends `general` and switches to it.
    void add(const session::SavedGeneral &general);
    // Puts the general at `index` into the form; the one it showed is kept.
    void switchTo(qsizetype index);
    // A general's name is its first naming input (FormFields.h).
    void rename(qsizetype index, const QString &name);
    // Removes the general at `index`; removing the current one switches to
    // the one after it (or before, at the end). The last one stays.
    void remove(qsizetype index);
    // A whole new list, e.g. from a saved session: `current` goes into the
    // form. The generals must fit the form (formstate::Fits).
    void replaceAll(const QList<session::SavedGeneral> &generals, qsizetype current);

signals:
    void changed();

private:
    QPointer<TForm1> form_;
    // The current general's entry is stale while the form shows it.
    QList<session::SavedGeneral> generals_;
    qsizetype current_ = 0;
};
