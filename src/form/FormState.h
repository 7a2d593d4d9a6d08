#pragma once
// A general as the form shows it: every input, the friend circle and the
// results, as texts (session::SavedGeneral), read from the form and put back
// into it. The fields are FormFields.h's.

#include "generals/SessionFormat.h"

class TForm1;

namespace formstate {

session::SavedGeneral Capture(const TForm1 &form);

// Whether `general` fits the form: every input named once and nothing else,
// each text one its control takes, each record as many cells as the grid
// has columns.
bool Fits(const TForm1 &form, const session::SavedGeneral &general);

// Puts `general` into the form; results it lacks keep their texts. The
// grid's undo history starts anew: undoing past a whole new circle would mix
// two of them.
void Put(TForm1 &form, const session::SavedGeneral &general);

// A general's name (the input FormFields.h names first in kNaming).
QString Name(const session::SavedGeneral &general);
void SetName(session::SavedGeneral &general, const QString &name);

}  // namespace formstate
