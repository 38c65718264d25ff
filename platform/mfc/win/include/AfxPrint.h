// Printing wrappers of the MFC-like layer: CPrintDialog over PrintDlgW and
// CPrintInfo, the record a printing loop hands to its pages.
#pragma once

#include <commdlg.h>

#include "AfxWnd.h"

class CPrintDialog {
public:
    explicit CPrintDialog(BOOL printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                          CWnd* parent = nullptr)
    {
        m_pd.lStructSize = sizeof(m_pd);
        m_pd.Flags = flags | PD_RETURNDC | (printSetupOnly ? PD_PRINTSETUP : 0);
        m_pd.hwndOwner = parent ? parent->GetSafeHwnd() : nullptr;
    }
    ~CPrintDialog()
    {
        if (m_pd.hDC != nullptr) ::DeleteDC(m_pd.hDC);
        if (m_pd.hDevMode != nullptr) ::GlobalFree(m_pd.hDevMode);
        if (m_pd.hDevNames != nullptr) ::GlobalFree(m_pd.hDevNames);
    }
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    INT_PTR DoModal() { return ::PrintDlgW(&m_pd) ? IDOK : IDCANCEL; }
    // The printer DC the dialog made; the dialog keeps owning it.
    HDC GetPrinterDC() const { return m_pd.hDC; }

    PRINTDLGW m_pd{};
};

struct CPrintInfo {
    CRect m_rectDraw;
    UINT m_nCurPage = 1;
    BOOL m_bContinuePrinting = TRUE;
    CPrintDialog* m_pPD = nullptr;

    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};
