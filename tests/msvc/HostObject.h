// The common part of the host's objects: each derives from several interfaces, so the
// compiler gives it one table per interface and this-adjusting thunks for all but the
// first. The one QueryInterface and the ReservedN operations below take the place of
// those of every interface the object derives from.
#pragma once

#include "CallLog.h"
#include "Report.h"

template <class... Interfaces> class CHostObject : public Interfaces... {
public:
    explicit CHostObject(CCallLog& log) : m_log(log) {}
    CHostObject(const CHostObject&) = delete;
    CHostObject& operator=(const CHostObject&) = delete;

    // The module asks the host's objects for no interface.
    void* __stdcall QueryInterface(int nInterfaceId) {
        m_log.Add(CText("QueryInterface ").AppendInt(nInterfaceId));
        return nullptr;
    }

    // Positions the module never calls: a call means it called the wrong position.
    void __stdcall Reserved1() { Unserved(1); }
    void __stdcall Reserved2() { Unserved(2); }
    void __stdcall Reserved3() { Unserved(3); }
    void __stdcall Reserved4() { Unserved(4); }
    void __stdcall Reserved5() { Unserved(5); }
    void __stdcall Reserved6() { Unserved(6); }
    void __stdcall Reserved7() { Unserved(7); }
    void __stdcall Reserved8() { Unserved(8); }
    void __stdcall Reserved9() { Unserved(9); }
    void __stdcall Reserved10() { Unserved(10); }
    void __stdcall Reserved11() { Unserved(11); }
    void __stdcall Reserved12() { Unserved(12); }
    void __stdcall Reserved13() { Unserved(13); }
    void __stdcall Reserved14() { Unserved(14); }
    void __stdcall Reserved15() { Unserved(15); }
    void __stdcall Reserved16() { Unserved(16); }
    void __stdcall Reserved17() { Unserved(17); }
    void __stdcall Reserved18() { Unserved(18); }
    void __stdcall Reserved19() { Unserved(19); }
    void __stdcall Reserved20() { Unserved(20); }
    void __stdcall Reserved21() { Unserved(21); }
    void __stdcall Reserved22() { Unserved(22); }
    void __stdcall Reserved23() { Unserved(23); }
    void __stdcall Reserved24() { Unserved(24); }
    void __stdcall Reserved25() { Unserved(25); }

protected:
    CCallLog& m_log;

private:
    void Unserved(int nPosition) {
        m_log.Add(CText("Reserved").AppendInt(nPosition));
        Fail(CText("the module called position ")
                 .AppendInt(nPosition)
                 .Append(" of a host object, which it never uses"));
    }
};
