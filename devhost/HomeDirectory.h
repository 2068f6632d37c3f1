// The host's home directory with its "Settings" folder, and the observer file in it.
#pragma once

#include <string>

namespace devhost {

// Makes the folder and every folder above it that does not exist yet.
void MakeFolders(const std::string& strFolder);

// The home of one run: the folder named, kept after the run, or else a fresh temporary
// one removed with everything in it at the end, so that no list carries over.
class CRunHome {
public:
    explicit CRunHome(const std::string& strNamed);
    ~CRunHome();
    CRunHome(const CRunHome&) = delete;
    CRunHome& operator=(const CRunHome&) = delete;

    // Ends in a backslash.
    const std::string& Directory() const { return m_strDirectory; }
    bool IsTemporary() const { return m_bTemporary; }
    std::string ObserverFile() const { return m_strDirectory + "Settings\\observers.txt"; }

    // Makes the folders, and copies strObservers over the observer file when it is given,
    // or the sample file when the home has none yet. False with a message when that fails.
    bool Prepare(const std::string& strObservers, const std::string& strSample) const;

private:
    std::string m_strDirectory;
    bool m_bTemporary;
};

} // namespace devhost
