// TagBinaryMgr: see TagBinaryMgr.h.
#include "TagBinaryMgr.h"

#include "AGL_SymbolLoad.h"
#include "ImportPlatform.h"
#include "S7PlusTagDataParse.h"
#include "S7PlusTagLoad.h"

using ImportPlatform::CreateResult;

namespace {

const XCHAR* const kStagedSuffix = _T(".new");    // an import's files until it is committed
const XCHAR* const kOldSuffix = _T(".old");       // the device's files while a commit moves
const XCHAR* const kReplaceSuffix = _T(".load");  // new bytes of a file until they are moved over it

}  // namespace

// This constructor takes its name numbers from ImportPlatform::TickCount.
TagBinaryMgr::TagBinaryMgr(const CString& baseDir) : TagBinaryMgr(baseDir, &ImportPlatform::TickCount)
{}

TagBinaryMgr::TagBinaryMgr(const CString& baseDir, std::function<uint32_t()> tickCount)
    : m_strBaseDir(baseDir), m_tickCount(std::move(tickCount))
{}

// Staged files are removed first, then both device files.
TagBinaryMgr::~TagBinaryMgr()
{
    discardSymbols();
    if (!m_strFilteredPath.IsEmpty()) ImportPlatform::RemoveFile(m_strFilteredPath);
    if (!m_strFullPath.IsEmpty()) ImportPlatform::RemoveFile(m_strFullPath);
}

int TagBinaryMgr::createFiles()
{
    return makeUniqueNames() ? 0 : 1;
}

bool TagBinaryMgr::makeUniqueNames()
{
    // Both paths are cleared first, so every failing return leaves them empty.
    m_strFilteredPath.Empty();
    m_strFullPath.Empty();
    // Without a clock, the numbers start at 0.
    const uint32_t start = m_tickCount ? m_tickCount() : 0;
    for (int i = 0; i < kNameTries; ++i) {
        CString number;
        // Numbers run on from the tick count and wrap in uint32_t. With start 5000 the pairs tried
        // are 5000_1/5000_2, then 5001_1/5001_2, up to 5999.
        number.Format(_T("%d"), static_cast<int>(start + static_cast<uint32_t>(i)));
        const CString filtered = m_strBaseDir + number + _T("_1");
        const CString full = m_strBaseDir + number + _T("_2");
        const CreateResult first = ImportPlatform::CreateNewFile(filtered);
        if (first == CreateResult::Failed) return false;
        // A taken first name only moves the search on; a folder that refuses creation ends it at
        // once.
        if (first == CreateResult::Exists) continue;
        const CreateResult second = ImportPlatform::CreateNewFile(full);
        if (second == CreateResult::Created) {
            m_strFilteredPath = filtered;
            m_strFullPath = full;
            return true;
        }
        ImportPlatform::RemoveFile(filtered);  // ours; its partner is taken
        if (second == CreateResult::Failed) return false;
    }
    return false;
}

CString TagBinaryMgr::getFilePath(int selector) const
{
    // Any other selector gives an empty path, which the callers here turn into kNoFile.
    if (selector == kFiltered) return m_strFilteredPath;
    if (selector == kFull) return m_strFullPath;
    return CString();
}

bool TagBinaryMgr::_FileHasData(const CString& path) const
{
    // A missing file and an empty one both count as no data; commitSymbols treats a negative
    // FileLength as missing.
    return !path.IsEmpty() && ImportPlatform::FileLength(path) > 0;
}

bool TagBinaryMgr::isFullFileEmpty() const
{
    return !_FileHasData(m_strFullPath);
}

std::shared_ptr<AGL_SymbolLoad> TagBinaryMgr::_LoadedBinding() const
{
    // The binding is held weakly. Once it is gone or not loaded, callers get null and answer
    // kNoBinding.
    std::shared_ptr<AGL_SymbolLoad> agl = m_agl.lock();
    return agl && agl->isLoaded() ? agl : nullptr;
}

CString TagBinaryMgr::_Beside(int selector, const XCHAR* suffix) const
{
    const CString path = getFilePath(selector);
    return path.IsEmpty() ? CString() : path + suffix;
}

bool TagBinaryMgr::_CreateOwn(const CString& path)
{
    // The staged names belong to this manager: a leftover of an earlier run
    // of it is replaced, anything else is refused.
    if (ImportPlatform::CreateNewFile(path) == CreateResult::Created) return true;
    // The name exists, so it is removed and created once more; if that fails too, the answer is
    // false.
    ImportPlatform::RemoveFile(path);
    return ImportPlatform::CreateNewFile(path) == CreateResult::Created;
}

int TagBinaryMgr::saveSymbols(std::shared_ptr<S7PlusTagLoad>& loader)
{
    if (m_strFilteredPath.IsEmpty() || m_strFullPath.IsEmpty() || !loader) return kNoFile;
    // Any earlier staging is dropped first, so only this save's files are staged.
    discardSymbols();
    const CString full = _Beside(kFull, kStagedSuffix);
    if (!_CreateOwn(full)) return kSaveFailed;
    // The flag is set as soon as the full file exists, so a discard after a later failure removes
    // it.
    m_bStaged = true;
    // The staged filtered file stays empty. The full set is saved with a nullptr filter, and a
    // file with no data counts as failure.
    if (!_CreateOwn(_Beside(kFiltered, kStagedSuffix)) || loader->saveToFile(full.GetString(), nullptr) != 0 ||
        !_FileHasData(full)) {
        discardSymbols();
        return kSaveFailed;
    }
    return kOk;
}

int TagBinaryMgr::commitSymbols()
{
    if (!m_bStaged) return kNoFile;
    struct Move {
        CString from, to;
        bool aside;  // a device file set aside: one that is not there counts as moved
    };
    // The old files aside, then the staged ones in their places; a move that
    // fails takes the ones before it back, in reverse.
    const Move moves[] = {
        {m_strFullPath, _Beside(kFull, kOldSuffix), true},
        {m_strFilteredPath, _Beside(kFiltered, kOldSuffix), true},
        {_Beside(kFull, kStagedSuffix), m_strFullPath, false},
        {_Beside(kFiltered, kStagedSuffix), m_strFilteredPath, false},
    };
    constexpr size_t count = sizeof moves / sizeof moves[0];
    // moved[i] is true only for moves that happened. A missing device file skipped while setting
    // aside stays false and is not moved back.
    bool moved[count] = {};  // what a failure has to put back
    size_t done = 0;
    try {
        for (; done < count; ++done) {
            const Move& move = moves[done];
            moved[done] = ImportPlatform::MoveOver(move.from, move.to);
            // A device file removed behind the plug-in's back has nothing to
            // set aside; any other failure ends the commit.
            if (!moved[done] && !(move.aside && ImportPlatform::FileLength(move.from) < 0)) break;
        }
    } catch (...) {
        // out of memory for a path: as a failed move
    }
    // Rollback runs backwards from the last move tried. If moving the staged filtered file (index
    // 3) fails, the staged full file returns to .new and both .old files return to the device
    // names. discardSymbols then deletes the .new files.
    if (done < count) {
        while (done > 0) {
            --done;
            if (!moved[done]) continue;
            try {
                ImportPlatform::MoveOver(moves[done].to, moves[done].from);
            } catch (...) {}
        }
        discardSymbols();
        return kSaveFailed;
    }
    m_bStaged = false;
    // The set-aside copies go only after all four moves succeed.
    ImportPlatform::RemoveFile(moves[0].to);
    ImportPlatform::RemoveFile(moves[1].to);
    return kOk;
}

void TagBinaryMgr::discardSymbols()
{
    // Only staged files are removed; the device files are not touched.
    if (!m_bStaged) return;
    ImportPlatform::RemoveFile(_Beside(kFull, kStagedSuffix));
    ImportPlatform::RemoveFile(_Beside(kFiltered, kStagedSuffix));
    m_bStaged = false;
}

int TagBinaryMgr::saveFiltered(const std::vector<std::string>& paths)
{
    // The filtered file is rebuilt from the full one, so the full file must exist and hold data.
    if (m_strFilteredPath.IsEmpty() || !_FileHasData(m_strFullPath)) return kNoFile;
    std::shared_ptr<AGL_SymbolLoad> agl = _LoadedBinding();
    if (!agl) return kNoBinding;
    S7PlusTagLoad loader(agl);
    if (loader.loadFromFile(m_strFullPath.GetString()) != 0) return kAGLinkFailed;
    size_t room = 0;
    // room counts each path plus its newline, so the reserve covers the whole filter.
    for (const std::string& p : paths) room += p.size() + 1;
    std::string filter;
    filter.reserve(room);
    // Empty paths are skipped, so {"A.b", "", "C"} gives "A.b\nC\n".
    for (const std::string& p : paths) {
        if (p.empty()) continue;
        filter += p;
        filter += '\n';
    }
    return loader.saveToFile(m_strFilteredPath.GetString(), filter.c_str()) == 0 ? kOk : kAGLinkFailed;
}

std::pair<int, int> TagBinaryMgr::checkTagPaths(int selector, const std::vector<std::string>& paths)
{
    const CString path = getFilePath(selector);
    if (!_ValidSelector(selector) || !_FileHasData(path)) return {kNoFile, 0};
    std::shared_ptr<AGL_SymbolLoad> agl = _LoadedBinding();
    if (!agl) return {kNoBinding, 0};
    S7PlusTagLoad loader(agl);
    if (loader.loadFromFile(path.GetString()) != 0) return {kAGLinkFailed, 0};
    S7PlusTagDataParse parse(loader.getHandle(), agl);
    for (size_t i = 0; i < paths.size(); ++i) {
        // The second value is the index of the first missing path, counting empty entries. With
        // {"x", "", "y"} and y absent, the result is {8, 2}.
        if (!paths[i].empty() && !parse.isNodeExist(paths[i])) return {kPathMissing, static_cast<int>(i)};
    }
    return {kOk, 0};
}

int TagBinaryMgr::readFile(int selector, utils::MemoryBuffer& buffer) const
{
    const CString path = getFilePath(selector);
    if (!_ValidSelector(selector) || path.IsEmpty()) return kNoFile;
    // The buffer is cleared first, so a failed read leaves it empty.
    buffer.clear();
    std::vector<uint8_t> bytes;
    if (!ImportPlatform::ReadWholeFile(path, bytes)) return kReadFailed;
    if (!bytes.empty()) buffer.write(bytes.data(), bytes.size());
    // A short write into the buffer counts as a read failure.
    return buffer.size() == bytes.size() ? kOk : kReadFailed;
}

int TagBinaryMgr::writeFile(int selector, const utils::imemory& data)
{
    const CString path = getFilePath(selector);
    if (!_ValidSelector(selector) || path.IsEmpty()) return kNoFile;
    // WriteWholeFile's result is returned as it is; replaceFile treats 0 as success.
    return ImportPlatform::WriteWholeFile(path, data.data(), data.size());
}

int TagBinaryMgr::replaceFile(int selector, const utils::imemory& data)
{
    if (!_ValidSelector(selector) || getFilePath(selector).IsEmpty()) return kNoFile;
    // For example, number + "_1.load" beside the filtered file.
    const CString side = _Beside(selector, kReplaceSuffix);
    bool replaced = false;
    try {
        // Each step runs only if the previous one succeeded, and the device file changes only
        // through the final move.
        replaced = _CreateOwn(side) && ImportPlatform::WriteWholeFile(side, data.data(), data.size()) == 0 &&
                   ImportPlatform::MoveOver(side, getFilePath(selector));
    } catch (...) {
        // On a throw the side file is removed before the exception is passed on.
        ImportPlatform::RemoveFile(side);
        throw;
    }
    // After a failed step the side file is removed, whether it was only created or partly written.
    if (!replaced) ImportPlatform::RemoveFile(side);
    return replaced ? kOk : kSaveFailed;
}
