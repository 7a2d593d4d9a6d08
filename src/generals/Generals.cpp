/*
 * Keeps the player's generals as a core GeneralList while the form holds the current one live. The
 * list's entry for the current general is stale until keepShown copies the form into it, and
 * showCurrent writes the list's current general back into the form. Operations that reshape the
 * list from what is there call keepShown first, so edits in the form survive a switch, a removal
 * or a limit check. Readers such as at and allInCore take the current general straight from the
 * form.
 */
#include "generals/Generals.h"

#include "form/FormFields.h"
#include "form/FormState.h"
#include "Unit1.h"

using session::SavedGeneral;

Generals::Generals(TForm1 *form)
    : QObject(form), form_(form), list_(session::ToCore(formstate::Capture(*form)))
{
    form->cxGrid1->setRecordLimit(
        [this](int records) { return session::ToQString(list_.CircleRefusal(std::size_t(records))); });
}

void Generals::keepShown() { list_.Keep(session::ToCore(formstate::Capture(*form_))); }

void Generals::showCurrent() { formstate::Put(*form_, session::FromCore(list_.At(list_.Current()))); }

SavedGeneral Generals::at(qsizetype index) const
{
    return index == current() ? formstate::Capture(*form_) : session::FromCore(list_.At(std::size_t(index)));
}

QList<SavedGeneral> Generals::all() const
{
    QList<SavedGeneral> out;
    for (qsizetype n = 0; n < count(); ++n)
        out << at(n);
    return out;
}

std::vector<frontcore::SavedGeneral> Generals::allInCore() const
{
    std::vector<frontcore::SavedGeneral> out = list_.All();
    out[list_.Current()] = session::ToCore(formstate::Capture(*form_));
    return out;
}

// Calls keepShown first so the record count includes what the form's circle holds now, not its
// stale copy.
QString Generals::growthRefusal(qsizetype generals, qsizetype records)
{
    keepShown();
    return session::ToQString(list_.GrowthRefusal(std::size_t(generals), std::size_t(records)));
}

QString Generals::add(const SavedGeneral &general)
{
    if (QString why = growthRefusal(1, general.circle.size()); !why.isEmpty())
        return why;
    list_.Add(session::ToCore(general));
    showCurrent();
    emit changed();
    return {};
}

void Generals::switchTo(qsizetype index)
{
    if (index == current() || index < 0 || index >= count())
        return;
    keepShown();
    list_.SwitchTo(std::size_t(index));
    showCurrent();
    emit changed();
}

void Generals::rename(qsizetype index, const QString &name)
{
    list_.Rename(std::size_t(index), name.toStdU16String());
    // The form is the current general's source, so the new name also goes into its name box;
    // otherwise the next keepShown would bring back the old name.
    if (index == current())
        formfields::ShowInput(form_->InputControl(formfields::kNaming[0]), name);
    emit changed();
}

void Generals::remove(qsizetype index)
{
    if (count() < 2 || index < 0 || index >= count())
        return;
    keepShown();
    // The form is refilled only when Remove returns true; otherwise the general it shows stays.
    if (list_.Remove(std::size_t(index)))
        showCurrent();
    emit changed();
}

void Generals::replaceAll(const QList<SavedGeneral> &generals, qsizetype current)
{
    std::vector<frontcore::SavedGeneral> list;
    for (const SavedGeneral &general : generals)
        list.push_back(session::ToCore(general));
    // The shown general is not kept first, because the new list replaces it.
    if (!list_.ReplaceAll(std::move(list), std::size_t(current)))
        return;
    showCurrent();
    emit changed();
}

QString Generals::append(const QList<SavedGeneral> &generals)
{
    std::vector<frontcore::SavedGeneral> list;
    qsizetype records = 0;
    for (const SavedGeneral &general : generals) {
        list.push_back(session::ToCore(general));
        records += general.circle.size();
    }
    if (QString why = growthRefusal(generals.size(), records); !why.isEmpty())
        return why;
    list_.Append(std::move(list));
    // There is no showCurrent, because the current general and the form do not change.
    emit changed();
    return {};
}
