// The host's home directory with its "Settings" folder, and the observer and format files in it.
#pragma once

#include <string>
#include <vector>

namespace devhost {

// Makes the folder and every folder above it that does not exist yet; the folders it made,
// the outermost first.
std::vector<std::string> MakeFolders(const std::string& strFolder);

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

    // Readies the home for a run; false with a message on stderr, and nothing touched, when it
    // cannot be. A temporary home gets a Settings folder with strObservers and strFormat, or
    // else the sample list and the sample format file. A named home is used as it stands, as
    // the application uses its own: one without Settings gives the page an empty list and
    // gets nothing made in it. strObservers and strFormat go into a named home only with
    // bReplaceList, and then each old file is kept beside it.
    bool Prepare(const std::string& strObservers, const std::string& strFormat,
                 bool bReplaceList) const;

    // The observer file's bytes, false when there is none to read.
    bool ReadList(std::string& bytes) const;
    // Says on stdout what became of the observer file, given what it held before the run.
    void ReportList(bool bHadList, const std::string& before) const;

private:
    // What keeps the page from a list in a named home: the home missing, a file, or without
    // its Settings folder.
    std::string WhyNoSettings() const;

    std::string m_strDirectory;
    bool m_bTemporary;
};

} // namespace devhost
