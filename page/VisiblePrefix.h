// How much of a line a paint measures and draws: only as far as can show, so that a line
// of 50 MB costs what a line as wide as the clip box costs.
#pragma once

#include "PageRows.h"

#include <windows.h>

// For a line drawn rightwards from its start, and text that cannot show from nRoom pixels
// right of that start on: the shortest prefix as wide as nRoom, or the whole line when no
// prefix is. Only that prefix is measured, its characters found from the line's start. A
// prefix short of the whole line is as wide as nRoom, so whatever follows the whole line
// cannot show either.
SVisiblePrefix VisiblePrefix(HDC hDC, const char* pchLine, int nLength, long long nRoom);
