/*
 * Defines the module's application object, constructed when the module loads.
 */
#include "TarvimoApp.h"

CTarvimoApp theApp;
