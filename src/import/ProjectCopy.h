// The copy through which a TIA Portal project newer than version 18 is
// loaded: AGLink's project loader takes project files up to ".ap18", and
// loads a newer project that carries that extension.
//
// Only the extension of the path's last component counts, and only when it is
// "ap" followed by digits only ("Plant.ap19"; not "Line19\Plant",
// "x.ap19_old" or a dotted folder name). The copy is made beside the project
// under the first free name of "<name>.ap18", "<name> (2).ap18", ... and
// never over an existing file; the object deletes the copy it made, and only
// that, when it goes (also when a load throws).
#pragma once

#include "Afx.h"

class ProjectCopy {
public:
    static constexpr int kLastDirectVersion = 18;
    static constexpr int kNameTries = 100;

    // Makes the copy when the project needs one. Without one, or when no copy
    // could be made, the project itself is loaded.
    explicit ProjectCopy(const CString& projectPath);
    ~ProjectCopy();
    ProjectCopy(const ProjectCopy&) = delete;
    ProjectCopy& operator=(const ProjectCopy&) = delete;

    // The file to load: the copy when one was made, else the project.
    const CString& loadPath() const { return m_strCopy.IsEmpty() ? m_strProject : m_strCopy; }
    bool madeCopy() const { return !m_strCopy.IsEmpty(); }

    // The position of the version digits of a project newer than version 18
    // (the last component's extension is "ap" and digits only), or -1.
    static int NewerVersionDigits(const CString& path);
    // The copy's candidate name number n (1: "<name>.ap18", n > 1: "<name> (n).ap18").
    static CString CandidateName(const CString& path, int digits, int n);

private:
    CString m_strProject;
    CString m_strCopy;  // made by this object; empty: none
};
