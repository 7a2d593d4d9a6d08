/*
 * Moves a general between the form and a SavedGeneral keyed by each input's and result's object
 * name. Capture reads every input, the grid's records and every result as shown texts. Fits checks
 * a saved general before Put writes it back. Name and SetName reach the naming input's entry.
 */
#include "form/FormState.h"

#include "form/FormFields.h"
#include "Unit1.h"

#include <QUndoStack>

using namespace formfields;
using session::SavedGeneral;

namespace formstate {

namespace {

QString Key(std::u16string_view object)
{
    return Text(object);
}

}  // namespace

SavedGeneral Capture(const TForm1 &form)
{
    SavedGeneral general;
    for (std::size_t n = 0; n < kInputs.size(); ++n)
        general.inputs.insert(Key(kInputs[n].object), ShownText(form.InputControl(n)));
    general.circle = form.cxGrid1TableView1->DataController()->Records();
    for (std::size_t n = 0; n < kOutputs.size(); ++n)
        general.results.insert(Key(kOutputs[n].object), ShownText(form.OutputControl(n)));
    return general;
}

bool Fits(const TForm1 &form, const SavedGeneral &general)
{
    // The count check and then finding each name together rule out both extra keys and missing
    // keys.
    if (general.inputs.size() != qsizetype(kInputs.size()))
        return false;
    for (std::size_t n = 0; n < kInputs.size(); ++n) {
        const auto text = general.inputs.constFind(Key(kInputs[n].object));
        if (text == general.inputs.cend() || !Takes(form.InputControl(n), *text))
            return false;
    }
    // Every record needs exactly BondCellCount cells; an empty circle passes.
    for (const QStringList &record : general.circle)
        if (record.size() != BondCellCount)
            return false;
    return true;
}

void Put(TForm1 &form, const SavedGeneral &general)
{
    for (std::size_t n = 0; n < kInputs.size(); ++n)
        ShowInput(form.InputControl(n), general.inputs.value(Key(kInputs[n].object)));
    form.cxGrid1TableView1->DataController()->SetRecords(general.circle);
    // The history is cleared only after SetRecords, so the loaded circle cannot be undone back
    // into the previous one.
    form.cxGrid1->undoStack()->clear();
    for (std::size_t n = 0; n < kOutputs.size(); ++n)
        if (const auto text = general.results.constFind(Key(kOutputs[n].object)); text != general.results.cend())
            ShowOutput(form.OutputControl(n), *text);
}

QString Name(const SavedGeneral &general)
{
    // A general without that key gives an empty name.
    return general.inputs.value(Key(kInputs[kNaming[0]].object));
}

void SetName(SavedGeneral &general, const QString &name)
{
    general.inputs.insert(Key(kInputs[kNaming[0]].object), name);
}

}  // namespace formstate
