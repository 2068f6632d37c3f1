// The editor's paste and delete, clicked as a user would, and their floors: the list-box
// messages they must send, with the box redrawing after each and with its redrawing held
// off for the whole run.
#pragma once

#include "devhost/HostObjects.h"

#include <windows.h>

#include <string>
#include <vector>

using BenchLines = std::vector<std::string>;

enum class EEditorAction { Paste, DeleteAll };

// Opens the page's editor, clicks Paste (the clipboard holding its text) or selects every
// line and clicks Delete, and gives the seconds the dialog takes to handle the button's
// command (the click's own messages to the button around it are not counted).
// The box must then hold nExpectedCount lines.
double EditorActionSeconds(void* pPage, devhost::CCallLog& log, EEditorAction action,
                           int nExpectedCount);

// In the list box of the editor's dialog, made from the module's template with none of the
// editor's code, holding the existing lines, each with item data as the editor's are: a
// case-blind search of the whole box for each pasted line, and its append when it is not
// there.
double ListBoxPasteSeconds(HMODULE hModule, HWND hParent, const BenchLines& existing,
                           const BenchLines& pasted, bool bRedrawEachLine, int nExpectedCount);

// In the same box holding the existing lines, the pasted ones appended with the box's
// redrawing held off, as the editor does, and none searched for: the least a paste of lines
// not in the box can cost.
double ListBoxAddSeconds(HMODULE hModule, HWND hParent, const BenchLines& existing,
                         const BenchLines& pasted);

// In the same box holding the lines, every one selected: from the last line to the first,
// the selection asked for and the line deleted.
double ListBoxDeleteSeconds(HMODULE hModule, HWND hParent, const BenchLines& existing,
                            bool bRedrawEachLine);
