// ConvertLayer: connecting on first use (UpdataCommunication), the files it
// writes, driver numbers, and releasing the connection.

// File status with 64-bit sizes and inode numbers on the 32-bit panels too
// (a 32-bit stat fails on large file systems, which would make every file
// look different).
#define _FILE_OFFSET_BITS 64
#include "siemensconnect.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "AGLCall.h"
#include "AGL_SymbolLoad.h"
#include "ConvertLayer.h"
#include "DevBas.h"
#include "DevData.h"
#include "DevLogPrinter.h"
#include "DevResult.h"
#include "S7PlusCommunication.h"
#include "S7PlusTagLoad.h"

using namespace DevResult;

namespace VexaSiemensS7PlusDriver {

// Brings a device's AGLink connection up on first use and tears it down again. UpdataCommunication
// runs its stages in a fixed order: load the AGLink binding, take a driver number, load the symbol
// file, then set up the AGLink device and create the connection. Each stage that is already done
// is skipped, so a call that failed partway resumes where it stopped. Library and symbol files are
// written from in-memory images through WriteFileImage only when isDiffBin finds the file on disk
// different. Driver numbers and the binding count are shared process-wide under g_mutex, and
// _ReleaseConnection gives a number back to g_vecFreeDrvNr, where takeDriverNumber reuses it
// first.
std::vector<int> g_vecFreeDrvNr;

namespace {

// Makes temporary names unique among the threads of one process; the pid in the name separates
// processes.
std::atomic<unsigned int> g_nTempCounter{0};

bool writeAll(int fd, const unsigned char* data, std::size_t size)
{
    // Loops because write may store fewer bytes than asked; an interruption by a signal (EINTR)
    // retries, and any other error gives up with part of the data written.
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void ReleaseDrvNr(int number)
{
    // -1 marks a record that holds no number, so it is skipped here.
    if (number < 0) return;
    MutexLock lock(g_mutex);
    // A number already in the list is not added twice, so it cannot be handed to two devices.
    if (std::find(g_vecFreeDrvNr.begin(), g_vecFreeDrvNr.end(), number) == g_vecFreeDrvNr.end())
        g_vecFreeDrvNr.push_back(number);
}

bool IsLibraryLoaded(const std::string& path)
{
    // RTLD_NOLOAD returns a handle only for a library already in the process and never loads it;
    // that handle adds a reference, which dlclose drops again.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

int WriteFileImage(const std::string& path, const std::vector<unsigned char>& image)
{
    // Sizes 0 and 1 are refused; one byte is the placeholder image.
    if (image.size() <= 1) return -1;
    // Replacing a library that is mapped in this process is refused.
    if (IsLibraryLoaded(path)) return -1;
    char suffix[64];
    // The suffix is .tmp, the pid, a dot and the counter, e.g. lib.so.tmp1234.7 for pid 1234 and
    // the eighth temporary name.
    std::snprintf(suffix, sizeof suffix, ".tmp%ld.%u", static_cast<long>(getpid()), g_nTempCounter.fetch_add(1));
    const std::string temp = path + suffix;
    // O_EXCL makes the open fail rather than reuse a file that already has this name; mode 0755
    // keeps written libraries executable.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, 0755);
    if (fd < 0) return -1;
    bool ok = writeAll(fd, image.data(), image.size());
    // Each step runs even after an earlier one failed, so the descriptor is always closed; ok
    // collects every failure.
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    // The temporary file is read back and compared with the image before it may replace path.
    ok = ok && !ConvertLayer::isDiffBin(temp.c_str(), image);
    // rename replaces path in one step, so readers see the old file or the new one, never a
    // partial write; on any failure the temporary file is removed and path is untouched.
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok ? 0 : -1;
}

}  // namespace VexaSiemensS7PlusDriver

using namespace VexaSiemensS7PlusDriver;

namespace {

// Logs the device set-up calls under the device's name.
class SetupPrinter : public DevLogPrinter {
public:
    // Holds the binding without owning it; the caller keeps the binding alive while the printer is
    // used.
    SetupPrinter(AGL_SymbolLoad* agl, const char* device) : m_agl(agl) { setDeviceName(device); }
    AGL_SymbolLoad* getAGL() override { return m_agl; }

private:
    AGL_SymbolLoad* m_agl;
};

void putU16(unsigned char* p, unsigned int v)
{
    // Stores the low 16 bits in host byte order, e.g. 0x10001 is written as 0x0001.
    const uint16_t x = static_cast<uint16_t>(v);
    std::memcpy(p, &x, 2);
}
void putU32(unsigned char* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

}  // namespace

bool ConvertLayer::isDiffBin(const char* path, const std::vector<unsigned char>& image)
{
    struct stat st;
    // A missing path, or a file that cannot be stat'ed, counts as different, so callers write it.
    if (path == nullptr || ::stat(path, &st) != 0) return true;
    // A size mismatch decides without reading the file.
    if (static_cast<unsigned long long>(st.st_size) != image.size()) return true;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    // The file is compared in 64 KiB chunks against the same offsets of the image; at tracks the
    // offset reached.
    std::vector<unsigned char> chunk(65536);
    std::size_t at = 0;
    bool differs = false;
    for (;;) {
        const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), f);
        if (n == 0) break;
        // at + n running past the image end means the file grew since stat, and that counts as
        // different.
        if (at + n > image.size() || std::memcmp(chunk.data(), image.data() + at, n) != 0) {
            differs = true;
            break;
        }
        at += n;
    }
    std::fclose(f);
    return differs;
}

int ConvertLayer::releaseCommunication()
{
    // Unlike _ReleaseConnection, this keeps the driver number and the record's blocks.
    if (m_pConnection) m_pConnection->Disconnect();
    m_pConnection.reset();
    m_VexaData.pCommunication = nullptr;
    return 0;
}

void ConvertLayer::_ReleaseConnection()
{
    stDevData* record = m_VexaData.pDevData;
    bool closed = true;
    if (m_pConnection) {
        m_pConnection->Disconnect();
        // The number is freed only when the link really reached the Closed level; a link that did
        // not close keeps its number, so no other device can be given it.
        closed = m_pConnection->GetState() == level(LinkLevel::Closed);
    }
    m_pConnection.reset();
    m_VexaData.pCommunication = nullptr;
    // Without a record there are no blocks and no number to give back.
    if (record == nullptr) return;
    // The groups' accesses go before the symbol table they were built from.
    record->ClearBlocks();
    // A number whose AGLink device is closed again can serve another device.
    if (closed && record->m_nDrvNr >= 0) {
        ReleaseDrvNr(record->m_nDrvNr);
        record->m_nDrvNr = -1;
    }
}

namespace {

// Loads the AGLink binding, writing the library from its image first when
// no binding loads from the file (never over a library loaded here): 0, or
// the first connection's answer. Takes g_mutex.
int loadAGLink(stDevData& record)
{
    MutexLock lock(g_mutex);
    const std::string& libPath = record.m_strAGLinkPath;
    // Tries the library already on disk first.
    auto binding = std::make_shared<AGL_SymbolLoad>(libPath.c_str());
    binding->__LoadDll();
    if (!binding->isLoaded()) {
        binding.reset();
        // Once any binding has been loaded in this process the file is not rewritten, and a failed
        // load is final.
        if (g_nDllLoadCount != 0) return Connect::kAGLinkNotLoaded;
        // If the file already equals the image, writing it again cannot make the load succeed.
        if (!ConvertLayer::isDiffBin(libPath.c_str(), record.m_vecAGLinkLib)) return Connect::kAGLinkNotLoaded;
        // Nothing to write from, or the old file is still mapped here.
        if (record.m_vecAGLinkLib.empty() || IsLibraryLoaded(libPath)) return Connect::kAGLinkNotLoaded;
        // A refused or failed write is reported apart from a failed load.
        if (WriteFileImage(libPath, record.m_vecAGLinkLib) != 0) return Connect::kLibraryNotWritten;
        binding = std::make_shared<AGL_SymbolLoad>(libPath.c_str());
        binding->__LoadDll();
        if (!binding->isLoaded()) return Connect::kAGLinkNotLoaded;
    }
    // Secure links also need the OpenSSL libraries, which are written into libOpenSSLDir only
    // where they differ from their images.
    if (record.m_bSecure) {
        const std::string dir = CDevBas::libOpenSSLDir();
        const std::string ssl = dir + "libssl.so.3";
        const std::string crypto = dir + "libcrypto.so.3";
        if (ConvertLayer::isDiffBin(ssl.c_str(), record.m_vecLibSsl)) WriteFileImage(ssl, record.m_vecLibSsl);
        if (ConvertLayer::isDiffBin(crypto.c_str(), record.m_vecLibCrypto))
            WriteFileImage(crypto, record.m_vecLibCrypto);
    }
    // The record takes the binding only after it has loaded, and the count notes that a binding is
    // now in use.
    record.m_pAGLink = binding;
    ++g_nDllLoadCount;
    return kOk;
}

// Gives the device a driver number (the lowest given back, else the next
// new one): 0, or the first connection's answer. Takes g_mutex.
int takeDriverNumber(stDevData& record)
{
    MutexLock lock(g_mutex);
    // Numbers given back are reused first, lowest first: with 9 and 5 free, 5 is taken.
    if (!g_vecFreeDrvNr.empty()) {
        auto lowest = std::min_element(g_vecFreeDrvNr.begin(), g_vecFreeDrvNr.end());
        record.m_nDrvNr = *lowest;
        g_vecFreeDrvNr.erase(lowest);
        return kOk;
    }
    // New numbers step by 4 and stop at 1024; UpdataCommunication splits a number into AGLink
    // device number / 4 and PLC number % 4.
    if (g_nDrvNr >= 1024) return Connect::kNoDriverNumber;
    record.m_nDrvNr = g_nDrvNr;
    g_nDrvNr += 4;
    return kOk;
}

// Writes the device's symbol file when it differs from its image and loads
// it; the holder is kept only once AGLink loaded it. 0, or the first
// connection's answer.
int loadSymbols(stDevData& record, int devNr, int plcNr, DevLogPrinter& printer)
{
    if (record.m_strTagFilePath.empty()) {
        char name[48];
        // The default name is built from both numbers, e.g. devNr 2 and plcNr 1 give
        // s7plus_tagbin_d2p1.bin, and is then passed through getConfigFilePath; the result stays
        // in the record for later calls.
        std::snprintf(name, sizeof name, "s7plus_tagbin_d%dp%d.bin", devNr, plcNr);
        record.m_strTagFilePath = name;
        CDevBas::getConfigFilePath(record.m_strTagFilePath);
    }
    const std::string& tagPath = record.m_strTagFilePath;
    // The symbol file is rewritten only when it differs from the image held in the record.
    if (ConvertLayer::isDiffBin(tagPath.c_str(), record.m_vecSymbolFile)) {
        if (WriteFileImage(tagPath, record.m_vecSymbolFile) != 0) return Connect::kSymbolsNotLoaded;
    }
    int handle = 0;
    const int r = AGLFn(record.m_pAGLink.get()).AGL_Symbolic_LoadAGLinkSymbolsFromFile(tagPath.c_str(), &handle);
    printer.printLog("API_Symbolic_LoadAGLinkSymbolsFromFile", r);
    if (r != 0) return Connect::kSymbolsNotLoaded;
    // The tag loader shares ownership of the binding and keeps the handle AGLink returned.
    record.m_pTagLoad = std::make_shared<S7PlusTagLoad>(record.m_pAGLink, handle);
    return kOk;
}

// The connection settings of the device's properties.
std::shared_ptr<S7PlusCommConfig> connectionSettings(const stDevData& record, int devNr, int plcNr, const CString& name)
{
    auto config = std::make_shared<S7PlusCommConfig>();
    const std::vector<DWORD>& dw = record.m_vecDwProperty;
    config->m_nDevNr = devNr;
    config->m_nPlcNr = plcNr;
    config->m_nRack = static_cast<int>(dw[DEV_DW_RACK]);
    config->m_nSlot = static_cast<int>(dw[DEV_DW_SLOT]);
    config->m_strIP = CDevBas::ipAddressText(dw[DEV_DW_IPADDRESS]);
    config->m_nPort = static_cast<int>(dw[DEV_DW_PORT]);
    config->m_nWaitTime = static_cast<int>(dw[DEV_DW_SENDDELAY]);
    // There is no AGLink connection handle yet (-1), and the state stays Closed until the
    // connection is opened.
    config->m_nConnHandle = -1;
    config->m_strPassword = record.m_strPlcPassword;
    config->m_strDevName = name.GetString();
    config->m_bSecure = record.m_bSecure;
    config->m_strOpenSSLDir = CDevBas::libOpenSSLDir();
    config->m_nState = level(LinkLevel::Closed);
    return config;
}

// Fills the PLC's entry of AGLink's parameter block; every other byte stays
// as AGLink gave it.
void fillParameterEntry(unsigned char* entry, const stDevData& record, const S7PlusCommConfig& config)
{
    const std::vector<DWORD>& dw = record.m_vecDwProperty;
    putU32(entry + AGL40_PARA_TIMEOUT_MS, dw[DEV_DW_SENDDELAY]);
    putU16(entry + AGL40_PARA_PLCNR, static_cast<unsigned int>(config.m_nPlcNr));
    entry[AGL40_PARA_CONNTYPE] = AGL40_CONNTYPE_S7PLUS;
    entry[AGL40_PARA_RESERVED16] = 0;
    // The IP field is zeroed first, so a shorter address text is padded with zero bytes; longer
    // text is cut to the field length.
    std::memset(entry + AGL40_PARA_IPADDR, 0, AGL40_PARA_IPADDR_LEN);
    std::memcpy(entry + AGL40_PARA_IPADDR, config.m_strIP.data(),
                std::min<std::size_t>(config.m_strIP.size(), AGL40_PARA_IPADDR_LEN));
    // The port property is cut to 16 bits by putU16.
    putU16(entry + AGL40_PARA_PORT, dw[DEV_DW_PORT]);
    // Without secure mode the whole flag word becomes 0; with it, the flags AGLink gave are kept,
    // the secure bit is set and the legacy fallback bit is cleared.
    uint32_t flags = 0;
    if (record.m_bSecure) {
        std::memcpy(&flags, entry + AGL40_PARA_FLAGS, 4);
        flags = (flags | AGL40_FLAG_SECURE) & ~AGL40_FLAG_LEGACY_FALLBACK;
    }
    putU32(entry + AGL40_PARA_FLAGS, flags);
}

// Device type and parameter block of the device's AGLink device number: 0,
// or the first connection's answer.
int setUpAGLinkDevice(const AGL_PanelFunctionTable& fn, const stDevData& record, const S7PlusCommConfig& config,
                      DevLogPrinter& printer)
{
    const int devNr = config.m_nDevNr;
    // The device type is set only when AGLink reports a different one.
    if (fn.AGL_GetDevType(devNr) != AGL40_DEVTYPE_S7PLUS_TCPIP) {
        const int r = fn.AGL_SetDevType(devNr, AGL40_DEVTYPE_S7PLUS_TCPIP);
        printer.printLog("API_SetDevType", r);
        if (r != 0) return Connect::kDeviceSetupFailed;
    }
    unsigned char block[AGL40_PARAS_PANEL_SIZE];
    // The whole panel block is read from AGLink first, so only this PLC's entry changes.
    std::memset(block, 0, sizeof block);
    int r = fn.AGL_GetParas(devNr, AGL40_DEVTYPE_S7PLUS_TCPIP, block, AGL40_PARAS_PANEL_SIZE);
    printer.printLog("API_GetParas", r);
    if (r != 0) return Connect::kDeviceSetupFailed;
    // Each PLC number owns one entry, e.g. plcNr 1 starts AGL40_PARAS_ENTRY_SIZE bytes into the
    // block.
    fillParameterEntry(block + config.m_nPlcNr * AGL40_PARAS_ENTRY_SIZE, record, config);
    if (record.m_bSecure) {
        // The OpenSSL paths are set before SetParas writes the block that carries the secure flag.
        fn.AGL_SSL_SetLibraryPathEx(config.m_strOpenSSLDir.c_str(), config.m_strCryptoLib.c_str(),
                                    config.m_strSslLib.c_str());
    }
    r = fn.AGL_SetParas(devNr, AGL40_DEVTYPE_S7PLUS_TCPIP, block, AGL40_PARAS_PANEL_SIZE);
    printer.printLog("API_SetParas", r);
    if (r != 0) return Connect::kDeviceSetupFailed;
    return kOk;
}

}  // namespace

int ConvertLayer::UpdataCommunication(ICommunication*)
{
    // A stopped device does not connect.
    if (m_bStop) return kStopped;
    stDevData* record = m_VexaData.pDevData;
    // One-byte images are placeholders with nothing to write or load, so the call fails before it
    // takes any resource.
    if (record == nullptr || record->m_vecSymbolFile.size() == 1) return Connect::kNoSymbolImage;
    if (record->m_vecAGLinkLib.size() == 1) return Connect::kNoLibraryImage;
    if (!record->m_pAGLink) {
        const int r = loadAGLink(*record);
        if (r != kOk) return r;
    }
    if (record->m_nDrvNr == -1) {
        const int r = takeDriverNumber(*record);
        if (r != kOk) return r;
    }
    // For example, driver number 9 gives AGLink device 2 and PLC 1.
    const int devNr = record->m_nDrvNr / 4;
    const int plcNr = record->m_nDrvNr % 4;
    SetupPrinter printer(record->m_pAGLink.get(), m_VexaData.strDevName);
    if (!record->m_pTagLoad) {
        const int r = loadSymbols(*record, devNr, plcNr, printer);
        if (r != kOk) return r;
    }
    // Once a connection exists, the call only confirms it.
    if (m_pConnection) return kOk;

    const std::shared_ptr<S7PlusCommConfig> config = connectionSettings(*record, devNr, plcNr, m_VexaData.strDevName);
    // The connection is built before the AGLink device is set up but kept only when setup
    // succeeds; on failure the unique_ptr destroys it and m_pConnection stays empty, so the next
    // call retries.
    auto connection = std::make_unique<S7PlusCommunication>(record->m_pAGLink, config);
    const int r = setUpAGLinkDevice(AGLFn(record->m_pAGLink.get()), *record, *config, printer);
    if (r != kOk) return r;
    connection->Reset();
    m_pConnection = std::move(connection);
    // pCommunication is a non-owning view of m_pConnection, and both release functions clear the
    // two together.
    m_VexaData.pCommunication = m_pConnection.get();
    return kOk;
}
