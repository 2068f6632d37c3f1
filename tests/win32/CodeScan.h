// What a program file's code does, found in the code's bytes: the shipped files have no
// symbols to name a routine or a variable by. Addresses are at the image's preferred base.
#pragma once

#include "PeFile.h"

#include <windows.h>

#include <vector>

// For each check of a stack guard as a function returns, the guard word it compares with.
std::vector<DWORD> StackGuardChecks(const CPeFile& file);

// The calls of libssp's checked copies: copies into a buffer of a size the compiler knows,
// checked against it (_FORTIFY_SOURCE).
std::vector<DWORD> CheckedCopyCalls(const CPeFile& file);

// The instructions that register a structured exception handler.
std::vector<DWORD> HandlerRegistrations(const CPeFile& file);
