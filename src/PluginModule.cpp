/*
 * Keeps the plug-in's module handle and derives the plug-in's folder and the paths of files next
 * to it from that handle's file name. Any failure gives an empty path.
 */
#include "PluginModule.h"

namespace Plugin {
namespace {
HINSTANCE g_module = nullptr;

int lastSeparator(const CString& path)
{
    const int back = path.ReverseFind('\\');
#if defined(_WIN32)
    return back;
#else
    const int slash = path.ReverseFind('/');
    // The later of the two separators wins, so mixed paths cut at the last one.
    return back > slash ? back : slash;
#endif
}
}  // namespace

HINSTANCE GetPluginModule()
{
    return g_module;
}

void SetPluginModule(HINSTANCE module)
{
    g_module = module;
}

CString GetPluginDirectory()
{
    CString path;
    if (!AfxGetModuleFileName(g_module, path)) return CString();
    const int cut = lastSeparator(path);
    // Cut after the separator, so the directory ends with it and a file name can be appended
    // directly.
    return cut < 0 ? CString() : path.Left(cut + 1);
}

CString GetPluginFilePath(const XCHAR* fileName)
{
    const CString directory = GetPluginDirectory();
    if (directory.IsEmpty()) return CString();
    return directory + fileName;
}

}  // namespace Plugin
