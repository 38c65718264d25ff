// CVexaGridCell and CGridDefaultCell: the window-free behaviour. Drawing, font
// objects and the cursor: win/GridCellDraw.cpp.
#include "GridCell.h"

#include <cstring>

#include "GridModel.h"
#include "GridPlatform.h"
#include "UiText.h"

IMPLEMENT_DYNCREATE(CVexaGridCell, CGridCellBase)
IMPLEMENT_DYNCREATE(CGridDefaultCell, CVexaGridCell)

namespace {
// Edit control alignment styles.
constexpr DWORD EditLeft = 0x0, EditCenter = 0x1, EditRight = 0x2;
constexpr XCHAR Backspace = 0x0008;
}  // namespace

CVexaGridCell::CVexaGridCell()
{
    // Every field goes to its unset state: 0xFFFFFFFF for format and margin and a null font mean
    // the default cell's value is taken.
    CVexaGridCell::Reset();
}

CVexaGridCell::~CVexaGridCell() = default;

void CVexaGridCell::Reset()
{
    CGridCellBase::Reset();
    m_strText.Empty();
    m_strTipText.Empty();
    m_nImage = -1;
    m_pGrid = nullptr;
    m_bEditing = FALSE;
    m_pEditWnd = nullptr;
    m_nFormat = 0xFFFFFFFF;
    m_nMargin = 0xFFFFFFFF;
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;
    m_lParam = 0;
    m_plfFont.reset();
}

void CVexaGridCell::SetFont(const LOGFONTW* font)
{
    if (font == nullptr) {
        m_plfFont.reset();
        return;
    }
    // The structure is allocated on first use and then reused; the font is copied, so the caller's
    // structure need not outlive the call.
    if (!m_plfFont) m_plfFont = std::make_unique<LOGFONTW>();
    std::memcpy(m_plfFont.get(), font, sizeof(LOGFONTW));
}

UINT CVexaGridCell::GetFormat() const
{
    if (m_nFormat != 0xFFFFFFFF) return m_nFormat;
    const CGridCellBase* def = GetDefaultCell();
    // Without a default cell the answer is 0; GetFont falls back to null and GetMargin to 0 in the
    // same way.
    return def ? def->GetFormat() : 0;
}

const LOGFONTW* CVexaGridCell::GetFont() const
{
    if (m_plfFont) return m_plfFont.get();
    const CGridCellBase* def = GetDefaultCell();
    return def ? def->GetFont() : nullptr;
}

UINT CVexaGridCell::GetMargin() const
{
    if (m_nMargin != 0xFFFFFFFF) return m_nMargin;
    const CGridCellBase* def = GetDefaultCell();
    return def ? def->GetMargin() : 0;
}

int CVexaGridCell::PreprocessEditText(CString& text)
{
    // A leading backspace is stripped and the answer is 2; any other text is left as it is and
    // gives 0.
    if (!text.IsEmpty() && text[0] == Backspace) {
        text.Delete(0);
        return 2;
    }
    return 0;
}

void CVexaGridCell::CopyAttributes(const CGridCellBase* other)
{
    if (other == nullptr) return;
    m_strText = other->GetText();
    m_nImage = other->GetImage();
    m_lParam = other->GetData();
    SetState(other->GetState());
    // The other cell's getters already resolve their defaults, so an inherited format or margin
    // becomes this cell's own value.
    m_nFormat = other->GetFormat();
    m_crFgClr = other->GetTextClr();
    m_crBkClr = other->GetBackClr();
    // A font the other cell only inherits is not copied, so this cell goes on taking its own
    // default cell's font.
    SetFont(other->IsDefaultFont() ? nullptr : other->GetFont());
    m_nMargin = other->GetMargin();
}

BOOL CVexaGridCell::Edit(int row, int col, RECT rect, POINT, UINT id, UINT key)
{
    // Without a grid nothing is edited, yet TRUE is still the answer.
    if (m_pGrid == nullptr) return TRUE;
    const UINT format = GetFormat();
    // DT_RIGHT is tested before DT_CENTER, so a format holding both gives EditRight.
    const DWORD align = (format & DT_RIGHT) ? EditRight : (format & DT_CENTER) ? EditCenter : EditLeft;
    if (!m_bEditing) m_bEditing = TRUE;
    // The current edit window is passed so the grid may reuse it, and the window it returns is
    // kept for EndEdit.
    m_pEditWnd = m_pGrid->StartInPlaceEdit(m_pEditWnd, row, col, rect, align, id, key, m_strText);
    return TRUE;
}

void CVexaGridCell::EndEdit()
{
    // This only asks the grid to end the edit; the editing fields are cleared in OnEndEdit.
    if (m_pEditWnd != nullptr && m_pGrid != nullptr) m_pGrid->EndInPlaceEdit(m_pEditWnd);
}

void CVexaGridCell::OnEndEdit()
{
    m_bEditing = FALSE;
    m_pEditWnd = nullptr;
}

// ---- CGridDefaultCell

CGridDefaultCell::CGridDefaultCell()
{
    m_nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;

    LOGFONTW font;
    GridPlatform::MessageFont(font);
    const CString face = UiTextTable::Instance().Lookup(UiText::DefaultFontFace);
    // The face name is zeroed first and at most 31 characters are copied, so the last slot of the
    // 32-character array stays a terminator.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, face.GetString(),
                sizeof(XCHAR) * static_cast<size_t>(face.GetLength() < 31 ? face.GetLength() : 31));
    // The height is DPI-scaled; a negative lfHeight asks for a character height rather than a cell
    // height.
    font.lfHeight = DpiScale::Instance().Scale(-13);
    // The qualified call runs the default cell's own SetFont, which also measures the margin and
    // the cell size.
    CGridDefaultCell::SetFont(&font);

    // The height measured by SetFont is raised to at least one pixel more than a horizontal scroll
    // bar.
    const int minHeight = DpiScale::SystemMetric(SM_CYHSCROLL) + 1;
    if (m_Size.cy < minHeight) m_Size.cy = minHeight;
}

CGridDefaultCell::~CGridDefaultCell() = default;

void CGridDefaultCell::SetFont(const LOGFONTW* font)
{
    // A null font leaves the current one in place, unlike CVexaGridCell::SetFont, where null
    // clears it.
    if (font == nullptr) return;
    std::memcpy(&m_lfFont, font, sizeof(LOGFONTW));
#if defined(_WIN32)
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(&m_lfFont);
#endif
    int margin = 3, width = 40, height = 16;
    // On failure all three values get the fallbacks, whatever the call left in them.
    if (!GridPlatform::MeasureDefaultFont(m_lfFont, margin, width, height)) {
        margin = 3;
        width = 40;
        height = 16;
    }
    m_nMargin = static_cast<UINT>(margin);
    m_Size.cx = width;
    m_Size.cy = height;
}
