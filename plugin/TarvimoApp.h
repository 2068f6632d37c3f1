// The module's application object: all start-up and shut-down is the class library's.
#pragma once

#include "classlib/WinApp.h"

class CTarvimoApp : public CWinApp {
public:
    CTarvimoApp() : CWinApp(nullptr) {}
};

extern CTarvimoApp theApp;
