// Where a page keeps its observer list: below the host's home directory.
#pragma once

#include "classlib/String.h"
#include "host/HostServices.h"

// The host's home directory, then "Settings\observers.txt", with a backslash between them
// where the host gave none, made absolute against the current folder as it is now. Empty
// when there is no host to ask.
CString ObserverFilePath(IPluginHost* pHost);

// The format file beside the observer file of the path: "observers-format.txt".
CString FormatFilePath(const CString& strObserverFile);
