// Common base of the class library's wrapper objects, so that the handle maps can own
// and free them without knowing their type.
#pragma once

class CObject {
public:
    virtual ~CObject() = default;

protected:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};
