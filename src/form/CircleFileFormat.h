#pragma once
// The friend grid's files: the texts of its file commands, and the friend
// circle's rules (front_core/circle_io.h) for reading a file's records and
// a level, whether typed in a file or pasted, and for writing the file
// (named after the general that `generalName` gives at the time).

#include "grid/GridTransfer.h"

gridtransfer::FileFormat CircleFileFormat(std::function<QString()> generalName);
