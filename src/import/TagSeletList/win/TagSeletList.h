// DEVICE::CTagSeletList: the tag selection dialog (resource 10000) as a
// window. A thin view: the tree grid is the dialog's custom control 10002
// (window class "VexaGridCtrl") subclassed as a CTreeGridCtrl, and every
// decision is TagSeletListModel's (TagSeletListModel.h); this class picks the
// template and titles of the UI language, sets the font and the DPI size,
// lays the controls out, and routes buttons and grid notifications.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "AfxDialog.h"
#include "TagSeletListModel.h"
#include "TreeGridCtrl.h"

namespace DEVICE {

// The dialog's tree grid window as the model sees it.
class CTagSelectGridCtrl : public CTreeGridCtrl, public TagSelectGrid {
public:
    CGridInput& Grid() override { return *this; }
    CTreeGrid& Tree() override { return *this; }
    void SetSizeHiddenColumns(bool on) override { m_bHiddenColUnhide = on ? TRUE : FALSE; }
};

class CTagSeletList : public CDialogEx {
public:
    CTagSeletList();
    ~CTagSeletList() override;

    TagSeletListModel& Model() { return m_model; }
    CTagSelectGridCtrl& GridCtrl() { return m_grid; }

    INT_PTR DoModal() override;

    // A script run once the dialog is up (posted after OnInitDialog): it may
    // check tags (Model().CheckPath), search and press the buttons
    // (PressButton). For scripted runs of the plug-in and window tests;
    // empty by default.
    using Script = std::function<void(CTagSeletList&)>;
    static void SetScript(Script script);
    // A further step of a script, run when the dialog's own modal loop gets
    // to it: after what was posted before it, and only while the dialog is open.
    void PostScriptStep(Script step);
    // Sends BN_CLICKED of a control to the dialog, as a click does.
    void PressButton(int id);

    // The UI language the dialog shows (the thread's unless a test says).
    static WORD UiLanguage();
    static void OverrideLanguageForTest(WORD language);

protected:
    DECLARE_MESSAGE_MAP()
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnSize(UINT type, int cx, int cy);
    void OnFindNext();
    void OnImport();
    void OnSelectAll();
    void OnSelectNone();
    void OnGridDoubleClick(NMHDR* header, LRESULT* result);
    void OnGridExpanded(NMHDR* header, LRESULT* result);
    LRESULT OnRunScript(WPARAM, LPARAM);

private:
    void _ApplyFont();
    void _LoadTitles();
    void _Layout(int cx, int cy);

    CTagSelectGridCtrl m_grid;
    TagSeletListModel m_model;
    struct FontDeleter {
        void operator()(HFONT font) const;
    };
    std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> m_font;
    double m_factor;
    std::vector<Script> m_steps;  // posted script steps, in order
};

}  // namespace DEVICE
