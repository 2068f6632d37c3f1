// The class library's exceptions. They also derive from the standard exception that
// means the same, so code written against either catches them.
#pragma once

#include <new>
#include <stdexcept>

class CException {
public:
    virtual ~CException() = default;
};

class CMemoryException : public CException, public std::bad_alloc {
public:
    const char* what() const noexcept override { return "out of memory"; }
};

class CInvalidArgException : public CException, public std::invalid_argument {
public:
    CInvalidArgException() : std::invalid_argument("invalid argument") {}
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowInvalidArgException();
