// The calls the module made of the host's objects, in order, as one text: "name args; ...".
#pragma once

#include "Text.h"

class CCallLog {
public:
    void Add(const CText& entry) {
        if (m_text.Length() > 0)
            m_text.Append("; ");
        m_text.Append(entry);
    }
    // What was logged since the last call.
    CText Take() {
        CText taken = m_text;
        m_text = CText();
        return taken;
    }

private:
    CText m_text;
};
