// The host's home directory for this run, in the system's temporary folder, named for the
// process so that nothing else uses it, with its "Settings" folder; removed at the end with
// the observer file.
#pragma once

#include "Text.h"

class CHomeFolder {
public:
    CHomeFolder();
    ~CHomeFolder();
    CHomeFolder(const CHomeFolder&) = delete;
    CHomeFolder& operator=(const CHomeFolder&) = delete;

    // Ends in a backslash, as the host gives it.
    const CText& Directory() const { return m_directory; }
    void WriteObserverFile(const CText& bytes) const;
    // The file's bytes; empty when it is missing.
    CText ReadObserverFile() const;

private:
    CText Settings() const { return CText().Append(m_directory).Append("Settings"); }
    CText ObserverFile() const { return Settings().Append("\\observers.txt"); }

    CText m_directory;
};
