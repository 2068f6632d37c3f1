// An edit control; its text is the window text.
#pragma once

#include "Wnd.h"

class CEdit : public CWnd {};
