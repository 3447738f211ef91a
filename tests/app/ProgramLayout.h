#pragma once
// The program's layout, app/Unit1.dfm, as the build found it: compiled into
// the suite (ProgramLayout.cpp is generated from the file), so that the suite
// reads no file when it runs, wherever it runs.

#include <string>

std::string ProgramLayout();
