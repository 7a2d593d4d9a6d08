#include "generals/Generals.h"

#include "form/FormFields.h"
#include "form/FormState.h"
#include "Unit1.h"

using session::SavedGeneral;

Generals::Generals(TForm1 *form)
    : QObject(form), form_(form), generals_{formstate::Capture(*form)}
{
}

SavedGeneral Generals::at(qsizetype index) const
{
    return index == current_ ? formstate::Capture(*form_) : generals_.at(index);
}

QList<SavedGeneral> Generals::all() const
{
    QList<SavedGeneral> out = generals_;
    out[current_] = formstate::Capture(*form_);
    return out;
}

void Generals::add(const SavedGeneral &general)
{
    generals_[current_] = formstate::Capture(*form_);
    generals_.append(general);
    current_ = generals_.size() - 1;
    formstate::Put(*form_, general);
    emit changed();
}

void Generals::switchTo(qsizetype index)
{
    if (index == current_ || index < 0 || index >= generals_.size())
        return;
    generals_[current_] = formstate::Capture(*form_);
    current_ = index;
    formstate::Put(*form_, generals_[current_]);
    emit changed();
}

void Generals::rename(qsizetype index, const QString &name)
{
    if (index == current_) {
        const std::size_t input = formfields::kNaming[0];
        formfields::ShowInput(form_->InputControl(input), name);
    } else {
        formstate::SetName(generals_[index], name);
    }
    emit changed();
}

void Generals::remove(qsizetype index)
{
    if (generals_.size() < 2 || index < 0 || index >= generals_.size())
        return;
    if (index == current_) {
        current_ = index + 1 < generals_.size() ? index + 1 : index - 1;
        formstate::Put(*form_, generals_[current_]);
    }
    generals_.removeAt(index);
    if (current_ > index)
        --current_;
    emit changed();
}

void Generals::replaceAll(const QList<SavedGeneral> &generals, qsizetype current)
{
    generals_ = generals;
    current_ = current;
    formstate::Put(*form_, generals_[current_]);
    emit changed();
}
