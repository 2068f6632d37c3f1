// Ids of the module's resources, shared by the resource script and the code. Macros, as the
// resource compiler reads nothing else.
#pragma once

#define IDR_PAGE_MENU 2000
#define ID_EDIT_OBSERVERS 32771
#define ID_COPY_VALUES 32772
#define ID_PIN_BAR 32773

#define IDD_EDIT_OBSERVERS 2001
#define IDC_LINES 2000
#define IDC_ADD 2001
#define IDC_DELETE 2002
#define IDC_PASTE 2003
#define IDC_NAME 2004
#define IDC_LOCATE 2005
