// The exceptions of the MFC-like layer. As in MFC they are thrown as
// pointers and caught as `catch (CException* e) { ...; e->Delete(); }`.
// Exceptions without state (memory, invalid argument, not supported, user,
// resource) are process-wide objects that Delete() leaves alone, so that a
// catch-all handler loses nothing; file and archive exceptions carry their
// cause and are freed by Delete().
#pragma once

#include <new>
#include <stdexcept>

#include "AfxObject.h"
#include "AfxString.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    // Frees the exception when it was allocated for this throw.
    void Delete();
    // A short English text of the exception into buffer (at most max units
    // including the terminator); FALSE when the buffer is null or empty.
    virtual BOOL GetErrorMessage(LPTSTR buffer, UINT max, PUINT helpContext = nullptr) const;

protected:
    explicit CException(bool autoDelete) : m_bAutoDelete(autoDelete) {}
    virtual const XCHAR* MessageText() const { return _T("An unknown error occurred."); }

private:
    bool m_bAutoDelete;
};

class CSimpleException : public CException {
    DECLARE_DYNAMIC(CSimpleException)
protected:
    CSimpleException() : CException(false) {}
};

class CMemoryException : public CSimpleException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    static CMemoryException* Instance();

protected:
    const XCHAR* MessageText() const override { return _T("Out of memory."); }
};

class CInvalidArgException : public CSimpleException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    static CInvalidArgException* Instance();

protected:
    const XCHAR* MessageText() const override { return _T("Encountered an improper argument."); }
};

class CNotSupportedException : public CSimpleException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    static CNotSupportedException* Instance();

protected:
    const XCHAR* MessageText() const override { return _T("Request not supported."); }
};

class CResourceException : public CSimpleException {
    DECLARE_DYNAMIC(CResourceException)
public:
    static CResourceException* Instance();

protected:
    const XCHAR* MessageText() const override { return _T("A required resource was unavailable."); }
};

// Thrown to end an operation after the user has been told why.
class CUserException : public CSimpleException {
    DECLARE_DYNAMIC(CUserException)
public:
    static CUserException* Instance();
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, long osError = -1, LPCTSTR fileName = nullptr)
        : CException(true), m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {}

    int m_cause;
    long m_lOsError;
    CString m_strFileName;

protected:
    const XCHAR* MessageText() const override;
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema
    };

    explicit CArchiveException(int cause = none, LPCTSTR fileName = nullptr)
        : CException(true), m_cause(cause), m_strFileName(fileName)
    {}

    int m_cause;
    CString m_strFileName;

protected:
    const XCHAR* MessageText() const override { return _T("An archive error occurred."); }
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, long osError = -1, LPCTSTR fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR fileName = nullptr);

namespace afx_detail {
// Runs f, turning the standard library's allocation failures into MFC's
// CMemoryException.
template <class F> auto guardAlloc(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    } catch (const std::length_error&) {
        AfxThrowMemoryException();
    }
}
}  // namespace afx_detail
