// Symbol sources: symbol files, TIA Portal projects and uploads from a PLC,
// saving symbol files (whole or filtered) and freeing handles.
#include "sim_files.h"

#include <cctype>
#include <cstdio>

#include "sim_access.h"
#include "sim_plc.h"
#include "sim_symtable.h"

#ifdef _WIN32
#  include <windows.h>
#endif

using namespace aglsim;

namespace aglsim {

namespace {

// 512 shifted left by 20 is 512 MiB, or 536870912 bytes.
constexpr long long kMaxFileBytes = 512ll << 20;

// On Windows the path is converted to UTF-16 from UTF-8 or from the ANSI code page. In UTF-8 mode
// an invalid byte sequence makes the conversion fail, so the function returns nullptr and the
// caller reports a file open error. The mode string is widened byte by byte, so it must be ASCII.
// Other platforms pass the path unchanged.
FILE* openFile(const char* path, bool utf8, const char* mode)
{
#ifdef _WIN32
    UINT cp = utf8 ? CP_UTF8 : CP_ACP;
    DWORD flags = utf8 ? MB_ERR_INVALID_CHARS : 0;
    // With a length of -1 the first call returns the size needed including the terminator, so w
    // also holds the trailing NUL.
    int n = MultiByteToWideChar(cp, flags, path, -1, nullptr, 0);
    if (n <= 0) return nullptr;
    std::wstring w(static_cast<size_t>(n), L'\0');
    if (MultiByteToWideChar(cp, flags, path, -1, &w[0], n) <= 0) return nullptr;
    std::wstring m(mode, mode + std::strlen(mode));
    return _wfopen(w.c_str(), m.c_str());
#else
    (void)utf8;
    return std::fopen(path, mode);
#endif
}

}  // namespace

// Reads the whole file in 64 KiB chunks. On an open failure out is left untouched; otherwise it is
// cleared first and may hold partial content if the size cap is hit (AGL40_E_FILE_FORMAT) or a
// read error occurs (AGL40_E_FILE_OPEN).
int readTextFile(const char* path, bool utf8, std::string& out)
{
    FILE* f = openFile(path, utf8, "rb");
    if (!f) return AGL40_E_FILE_OPEN;
    out.clear();
    char buf[65536];
    size_t n;
    int rc = AGL40_SUCCESS;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // The check comes before the append, so out never grows beyond the cap.
        if (static_cast<long long>(out.size() + n) > kMaxFileBytes) {
            rc = AGL40_E_FILE_FORMAT;
            break;
        }
        out.append(buf, n);
    }
    if (rc == AGL40_SUCCESS && std::ferror(f)) rc = AGL40_E_FILE_OPEN;
    std::fclose(f);
    return rc;
}

int writeTextFile(const char* path, const std::string& data)
{
    // Saved files always take the non-UTF-8 path conversion.
    FILE* f = openFile(path, false, "wb");
    if (!f) return AGL40_E_FILE_OPEN;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose is checked as well, so a write error that only shows up when the buffer is flushed
    // still yields AGL40_E_FILE_WRITE.
    ok = (std::fclose(f) == 0) && ok;
    return ok ? AGL40_SUCCESS : AGL40_E_FILE_WRITE;
}

// ".apNN": the TIA Portal version the file name claims, or -1.
int projectExtensionVersion(const std::string& path)
{
    // Takes the text after the last dot, which must be "ap" in either case followed by one to
    // three digits. For example, "plant.ap17" gives 17, while "plant.ap" and "plant.ap1x" give -1.
    // A dot in a directory name with no dot in the file name yields a tail containing a slash,
    // which also fails.
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return -1;
    std::string ext = path.substr(dot + 1);
    if (ext.size() < 3 || ext.size() > 5 || std::tolower(static_cast<unsigned char>(ext[0])) != 'a' ||
        std::tolower(static_cast<unsigned char>(ext[1])) != 'p')
        return -1;
    int v = 0;
    for (size_t i = 2; i < ext.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(ext[i]))) return -1;
        v = v * 10 + (ext[i] - '0');
    }
    return v;
}

// Counts PLCs through group, common and system folders; members of a PLC and other member types
// are not searched.
int countPlcs(const TypeDef& t)
{
    int n = 0;
    for (const Member& m : t.members) {
        if (m.type->systemType == AGL40_ST_PLC)
            ++n;
        else if (m.type->systemType == AGL40_ST_GROUP_FOLDER || m.type->systemType == AGL40_ST_COMMON_FOLDER ||
                 m.type->systemType == AGL40_ST_SYSTEM_FOLDER)
            n += countPlcs(*m.type);
    }
    return n;
}

}  // namespace aglsim

namespace {

// Accepts only a handle whose node index is 0, that is, the root handle of a table; a handle to
// any other node inside a table gives nullptr.
SymTable* tableOf(int h)
{
    SymTable* t;
    uint32_t n;
    if (!findNode(h, t, n) || n != 0) return nullptr;
    return t;
}

}  // namespace

extern "C" {

AGL40_API int AGL40_CALL AGL_Symbolic_LoadAGLinkSymbolsFromFile(const char* Path, int* SymHandle)
{
    // The text must parse as the symbols kind; a project description in this file is rejected as a
    // format error.
    return apiCall(FN_AGL_Symbolic_LoadAGLinkSymbolsFromFile, AGLSIM_ARGS(Path, SymHandle), [&] {
        if (!Path || !SymHandle) return AGL40_E_PARAMETER;
        std::string text;
        int rc = readTextFile(Path, false, text);
        if (rc != AGL40_SUCCESS) return rc;
        Description d;
        std::string error;
        if (!parseDescription(text, d, error) || d.kind != DescKind::Symbols) return AGL40_E_FILE_FORMAT;
        *SymHandle = createTable(d.model)->handle;
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_SaveAGLinkSymbolsToFile(int SymHandle, const char* Path)
{
    return apiCall(FN_AGL_Symbolic_SaveAGLinkSymbolsToFile, AGLSIM_ARGS(SymHandle, Path), [&] {
        // The handle is checked before the path, so a bad handle wins over a null path.
        SymTable* t = tableOf(SymHandle);
        if (!t) return AGL40_E_HANDLE;
        if (!Path) return AGL40_E_PARAMETER;
        return writeTextFile(Path, writeSymbols(*t->model));
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_SaveAGLinkSymbolsToFileWithFilter(int SymHandle, const char* Path,
                                                                        const char* Filter, int Mode, int* FoundCount,
                                                                        int* NotFoundCount)
{
    return apiCall(FN_AGL_Symbolic_SaveAGLinkSymbolsToFileWithFilter,
                   AGLSIM_ARGS(SymHandle, Path, Filter, Mode, FoundCount, NotFoundCount), [&] {
                       SymTable* t = tableOf(SymHandle);
                       if (!t) return AGL40_E_HANDLE;
                       // Only the keep-listed mode is accepted. Both count pointers are optional,
                       // and they are written only when the file write succeeds.
                       if (!Path || !Filter || Mode != AGL40_FILTER_KEEP_LISTED) return AGL40_E_PARAMETER;
                       int found = 0, missing = 0;
                       auto m = filterModel(*t->model, Filter, &found, &missing);
                       int rc = writeTextFile(Path, writeSymbols(*m));
                       if (rc == AGL40_SUCCESS) {
                           if (FoundCount) *FoundCount = found;
                           if (NotFoundCount) *NotFoundCount = missing;
                       }
                       return rc;
                   });
}

AGL40_API int AGL40_CALL AGL_Symbolic_LoadTIAProjectSymbolsWithFilter(const char* ProjectPath, int* SymHandle,
                                                                      const char* Filter, int Flags, int* PlcCount,
                                                                      int* ProjectVersion)
{
    return apiCall(FN_AGL_Symbolic_LoadTIAProjectSymbolsWithFilter,
                   AGLSIM_ARGS(ProjectPath, SymHandle, Filter, Flags, PlcCount, ProjectVersion), [&] {
                       // Any flag bit other than the one for ignoring group folders is rejected.
                       if (!ProjectPath || !SymHandle || (Flags & ~AGL40_TIA_IGNORE_GROUP_FOLDERS) != 0)
                           return AGL40_E_PARAMETER;
                       int ext = projectExtensionVersion(ProjectPath);
                       if (ext < 0) return AGL40_E_FILE_FORMAT;
                       // The extension is checked against the file limit before the file is read,
                       // and the content version is checked against a separate limit after
                       // parsing. So a ".ap99" name beyond the limit fails without opening the
                       // file.
                       if (ext < kMinProjectVersion || ext > kMaxProjectFileVersion) return AGL40_E_PROJECT_VERSION;
                       std::string text;
                       // The path is converted as UTF-8 only if UTF-8 was enabled for the TIA
                       // project group.
                       int rc = readTextFile(ProjectPath, utf8Enabled(AGL40_UTF8_GROUP_TIA_PROJECT), text);
                       if (rc != AGL40_SUCCESS) return rc;
                       Description d;
                       std::string error;
                       if (!parseDescription(text, d, error) || d.kind != DescKind::Project) return AGL40_E_FILE_FORMAT;
                       const int version = d.model->projectVersion;
                       if (version < kMinProjectVersion || version > kMaxProjectContentVersion)
                           return AGL40_E_PROJECT_VERSION;
                       std::shared_ptr<Model> m = d.model;
                       if (Flags & AGL40_TIA_IGNORE_GROUP_FOLDERS) {
                           m = dropGroupFolders(*m);
                           if (!m) return AGL40_E_FILE_FORMAT;
                       }
                       // The filter runs after group folders are dropped, and its found and
                       // missing counts are discarded here.
                       if (Filter) m = filterModel(*m, Filter, nullptr, nullptr);
                       *SymHandle = createTable(m)->handle;
                       // The PLC count is taken from the final model, so PLCs removed by the
                       // filter are not counted.
                       if (PlcCount) *PlcCount = countPlcs(*m->root);
                       if (ProjectVersion) *ProjectVersion = version;
                       return AGL40_SUCCESS;
                   });
}

AGL40_API int AGL40_CALL AGL_Symbolic_LoadAGLinkSymbolsFromPLC(int ConnNr, int* SymHandle)
{
    return apiCall(FN_AGL_Symbolic_LoadAGLinkSymbolsFromPLC, AGLSIM_ARGS(ConnNr, SymHandle), [&] {
        Connection* c = findConnection(ConnNr);
        if (!c) return AGL40_E_CONNECTION_HANDLE;
        if (!SymHandle) return AGL40_E_PARAMETER;
        LivePlc* plc;
        int rc = connectionTarget(*c, plc);
        if (rc != AGL40_SUCCESS) return rc;
        // At protection level 2, uploading requires a connection legitimated through
        // AGL_SetPassword; other levels are not checked here.
        if (plc->protection == 2 && !c->legitimated) return AGL40_E_ACCESS_DENIED;
        *SymHandle = createTable(plc->upload)->handle;
        return AGL40_SUCCESS;
    });
}

AGL40_API int AGL40_CALL AGL_Symbolic_FreeHandle(int Handle)
{
    return apiCall(FN_AGL_Symbolic_FreeHandle, AGLSIM_ARGS(Handle), [&] {
        // Tries the symbol tables first and falls back to access handles only if no table had this
        // handle.
        if (freeTable(Handle) || freeAccess(Handle)) return AGL40_SUCCESS;
        return AGL40_E_HANDLE;
    });
}

}  // extern "C"
