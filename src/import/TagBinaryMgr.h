// The two temporary AGLink symbol files of one device control, next to the
// plug-in: number + "_2" holds the full symbol set of the last import,
// number + "_1" the filtered copy with only the channels' symbols (the
// configuration blob carries it to the panel). Both names are created
// exclusively when the manager is set up; both files are deleted with it.
//
// An import stages its symbols in number + "_2.new" and an empty filtered
// file in number + "_1.new" (saveSymbols); only commitSymbols, once the
// import has succeeded, moves both in place of the device's files, keeping
// the old files as number + "_2.old" and "_1.old" until both moves are done
// and putting them back when either move fails. A device file that is not
// there (removed behind the plug-in's back) counts as set aside, with nothing
// to put back. A cancelled or failed import (discardSymbols, or the
// manager's end) leaves both files as they were.
//
// replaceFile writes new bytes beside a device file, as number + "_2.load"
// (or "_1.load"), and moves them over it: a write or move that fails leaves
// the device file as it was and removes the side file.
//
// Files are written and read only through AGLink (S7PlusTagLoad) or copied
// byte for byte.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Afx.h"
#include "memorybuffer.h"

class AGL_SymbolLoad;
class S7PlusTagLoad;

class TagBinaryMgr {
public:
    // Result codes.
    static constexpr int kOk = 0;
    static constexpr int kNoFile = 3;        // bad selector, no path, missing or empty file, no loader
    static constexpr int kReadFailed = 4;    // the file could not be read
    static constexpr int kNoBinding = 5;     // the binding is gone or not loaded
    static constexpr int kAGLinkFailed = 6;  // AGLink could not load or save a symbol file
    static constexpr int kSaveFailed = 7;    // saving the full symbol set failed
    static constexpr int kPathMissing = 8;   // checkTagPaths: a path the file does not contain
    static constexpr int kNameTries = 1000;  // numbers tried for a free pair of names

    // File selectors.
    static constexpr int kFiltered = 0;
    static constexpr int kFull = 1;

    explicit TagBinaryMgr(const CString& baseDir);
    // With another clock for the numbers (tests).
    TagBinaryMgr(const CString& baseDir, std::function<uint32_t()> tickCount);
    ~TagBinaryMgr();
    TagBinaryMgr(const TagBinaryMgr&) = delete;
    TagBinaryMgr& operator=(const TagBinaryMgr&) = delete;

    // 0, or 1 when no free pair of names was found (both paths stay empty).
    int createFiles();
    // Creates both files exclusively under the first free number from the
    // tick count on; a number whose files exist (or appear meanwhile) is
    // passed over. False, both paths empty, when none of 1000 numbers is free
    // or the folder refuses new files.
    bool makeUniqueNames();

    CString getFilePath(int selector) const;
    bool isFullFileEmpty() const;
    void setSymbolLoad(const std::shared_ptr<AGL_SymbolLoad>& binding) { m_agl = binding; }

    // Saves the loaded symbols, unfiltered, to the staged full file and
    // stages an empty filtered file: 0, 3 or 7.
    int saveSymbols(std::shared_ptr<S7PlusTagLoad>& loader);
    // Moves the staged files in place of the device's two files, also when
    // either of those is not there: 0, 3 (nothing staged) or 7 (a move
    // failed, or a staged file is missing: the old files are back, the
    // staged ones dropped).
    int commitSymbols();
    // Drops staged symbols; the device's files stay as they were.
    void discardSymbols();
    bool hasStagedSymbols() const { return m_bStaged; }

    int saveFiltered(const std::vector<std::string>& paths);
    std::pair<int, int> checkTagPaths(int selector, const std::vector<std::string>& paths);
    int readFile(int selector, utils::MemoryBuffer& buffer) const;
    int writeFile(int selector, const utils::imemory& data);
    // Replaces the file by the bytes, written beside it and then moved over
    // it: 0, 3 (bad selector, no path) or 7 (the write or the move failed:
    // the file is as it was, the side file removed). A failed allocation is
    // let out with the same left behind.
    int replaceFile(int selector, const utils::imemory& data);

private:
    bool _ValidSelector(int selector) const { return selector == kFiltered || selector == kFull; }
    // The device's file of the selector with a suffix; empty without a path.
    CString _Beside(int selector, const XCHAR* suffix) const;
    // Creates this manager's own staged file, replacing a leftover of an earlier run.
    static bool _CreateOwn(const CString& path);
    bool _FileHasData(const CString& path) const;
    std::shared_ptr<AGL_SymbolLoad> _LoadedBinding() const;

    CString m_strFilteredPath;
    CString m_strFullPath;
    CString m_strBaseDir;
    std::weak_ptr<AGL_SymbolLoad> m_agl;
    std::function<uint32_t()> m_tickCount;
    bool m_bStaged = false;
};
