/*
 * Throws the class library's exceptions by value, from functions that never return.
 */
#include "Exceptions.h"

void AfxThrowMemoryException() {
    throw CMemoryException();
}

void AfxThrowInvalidArgException() {
    throw CInvalidArgException();
}
