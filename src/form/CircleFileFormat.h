#pragma once
// The friend grid's files: the texts of its file commands, and the friend
// circle's rules (front_core/circle_io.h) for reading a file's records and
// a level, whether typed in a file or pasted.

#include "grid/GridTransfer.h"

gridtransfer::FileFormat CircleFileFormat();
