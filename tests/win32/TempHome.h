// A home directory of the host's for one test, in the system's temporary folder,
// holding a "Settings" folder unless asked not to; removed with everything in it.
#pragma once

#include <set>
#include <string>

class CTempHome {
public:
    explicit CTempHome(bool bWithSettings = true);
    ~CTempHome();
    CTempHome(const CTempHome&) = delete;
    CTempHome& operator=(const CTempHome&) = delete;

    // Ends in a backslash, as the host gives it.
    const std::string& Directory() const { return m_strDirectory; }
    std::string ObserverFile() const { return m_strDirectory + "Settings\\observers.txt"; }

    // Paths of any length below the home directory.
    bool Exists(const std::string& strPath) const;
    bool MakeFolder(const std::string& strPath) const;
    // The names in the folder (ending in a backslash), sorted.
    std::set<std::string> Names(const std::string& strFolder) const;
    std::string Settings() const { return m_strDirectory + "Settings\\"; }
    // The file's bytes; empty for a missing file too.
    std::string Read(const std::string& strPath) const;
    void Write(const std::string& strPath, const std::string& bytes) const;
    // Which file this is, in the form the whole copies written for it carry.
    std::string Identity(const std::string& strPath) const;

private:
    std::string m_strDirectory;
};
