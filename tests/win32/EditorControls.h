// The observer list editor as a test finds and drives it: its caption and control ids.
#pragma once

inline constexpr wchar_t kEditorCaption[] = L"指标数值显示";
enum : int { kOk = 1, kCancel = 2, kLines = 2000, kAdd = 2001, kDelete = 2002, kPaste = 2003 };
enum : int { kName = 2004, kLocate = 2005 };
