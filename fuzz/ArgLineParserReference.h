/*
 * Declares the parse whose results the fuzz target compares with ParseArgLine's.
 */
#pragma once

#include "page/ArgLineParser.h"

CString ReferenceParseArgLine(const CString& strLine, SArgLineItem& item);
