// The host's indicator picker: a list of the formula index's lines to choose one from.
#pragma once

#include "FormulaIndex.h"

#include <windows.h>

#include <string>

namespace devhost {

// False when the user cancels.
bool PickIndicator(HWND hOwner, const CFormulaIndex& index, std::string& strName);

} // namespace devhost
