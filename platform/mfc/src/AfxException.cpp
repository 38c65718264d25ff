/*
 * Defines the exception classes' run-time records, Delete, the message copy and the throw
 * functions. The stateless kinds are thrown as pointers to function-local statics built on first
 * use; because CSimpleException passes false for auto-delete, Delete after a catch leaves them
 * alone. File and archive exceptions are allocated with new for each throw, and Delete frees them.
 * A handler must therefore call Delete, never delete, since the statics were not allocated with
 * new.
 */
#include "AfxException.h"

// Each record names its parent, so CMemoryException's chain runs CSimpleException, CException,
// CObject.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

void CException::Delete()
{
    // Only heap objects from AfxThrowFileException or AfxThrowArchiveException get here; the
    // caught pointer must not be used afterwards.
    if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR buffer, UINT max, PUINT helpContext) const
{
    if (helpContext != nullptr) *helpContext = 0;
    if (buffer == nullptr || max == 0) return FALSE;
    const XCHAR* text = MessageText();
    UINT i = 0;
    // Copies at most max - 1 units, then terminates: with max 4 and "Out of memory." the buffer
    // holds "Out".
    for (; i + 1 < max && text[i] != 0; ++i) buffer[i] = text[i];
    buffer[i] = 0;
    return TRUE;
}

const XCHAR* CFileException::MessageText() const
{
    switch (m_cause) {
        case fileNotFound:
            return _T("File not found.");
        case badPath:
            return _T("The path is not valid.");
        case accessDenied:
            return _T("Access to the file was denied.");
        case sharingViolation:
            return _T("A sharing violation occurred.");
        case diskFull:
            return _T("The disk is full.");
        case endOfFile:
            return _T("An attempt was made to access beyond the end of the file.");
        default:
            return _T("An error occurred while accessing the file.");
    }
}

// The stateless exceptions: one object per kind (never freed, never changed).
#define AFX_SIMPLE_INSTANCE(name)                                                                                      \
  name* name::Instance()                                                                                               \
  {                                                                                                                    \
    static name instance;                                                                                              \
    return &instance;                                                                                                  \
  }
// Each instance is built on the first call (thread-safe since C++11) and lives until exit, so an
// out-of-memory report allocates no new exception object of its own.
AFX_SIMPLE_INSTANCE(CMemoryException)
AFX_SIMPLE_INSTANCE(CInvalidArgException)
AFX_SIMPLE_INSTANCE(CNotSupportedException)
AFX_SIMPLE_INSTANCE(CResourceException)
AFX_SIMPLE_INSTANCE(CUserException)

void AfxThrowMemoryException()
{
    throw CMemoryException::Instance();
}

void AfxThrowInvalidArgException()
{
    throw CInvalidArgException::Instance();
}

void AfxThrowNotSupportedException()
{
    throw CNotSupportedException::Instance();
}

void AfxThrowResourceException()
{
    throw CResourceException::Instance();
}

void AfxThrowUserException()
{
    throw CUserException::Instance();
}

void AfxThrowFileException(int cause, long osError, LPCTSTR fileName)
{
    // A fresh object per throw carries this throw's cause, OS error and file name; if the
    // allocation itself fails, std::bad_alloc leaves instead.
    throw new CFileException(cause, osError, fileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR fileName)
{
    throw new CArchiveException(cause, fileName);
}
