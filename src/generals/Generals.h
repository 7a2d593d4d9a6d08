#pragma once
// The player's generals on the desktop: the core's list of generals
// (front_core/generals.h) around the form, which shows the current one. The
// others are kept as texts and put into the form on a switch.
//
// There is always at least one general, and the core's limits hold: the
// form's grid asks the list before it grows the current general's circle.
// Every change (add, switch, rename,
// remove, an import, and a new list from a saved session) says so through
// changed().

#include <QList>
#include <QObject>
#include <QPointer>

#include "front_core/generals.h"
#include "generals/SessionFormat.h"

class TForm1;

class Generals : public QObject {
    Q_OBJECT

public:
    // Starts with the one general the form shows.
    explicit Generals(TForm1 *form);

    qsizetype count() const { return qsizetype(list_.Count()); }
    qsizetype current() const { return qsizetype(list_.Current()); }
    // The general at `index`; the current one as the form shows it now.
    session::SavedGeneral at(qsizetype index) const;
    // Every general, in order, the current one as the form shows it now.
    QList<session::SavedGeneral> all() const;
    std::vector<frontcore::SavedGeneral> allInCore() const;

    // Why `generals` more generals holding `records` records in all cannot
    // be added (front_core/generals.h's limits); empty when they can.
    QString growthRefusal(qsizetype generals, qsizetype records);
    // Appends `general` and switches to it; refused past the limits, with
    // nothing changed: returns why, else empty.
    QString add(const session::SavedGeneral &general);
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
    // Appends generals after the ones there; the current one stays. They
    // must fit the form, as for replaceAll. Refused as add is.
    QString append(const QList<session::SavedGeneral> &generals);

signals:
    void changed();

private:
    // Hands the form's general to the list, and puts the list's current one
    // into the form.
    void keepShown();
    void showCurrent();

    QPointer<TForm1> form_;
    // The current general's entry is stale while the form shows it.
    frontcore::GeneralList list_;
};
