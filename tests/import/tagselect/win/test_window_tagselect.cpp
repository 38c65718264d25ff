// Dialog 10000 under wine with a display, in English and Chinese: the tree
// grid on a PLC's tags from the wide model, a node expanded by a double
// click, tags checked by clicks on their boxes, a search, OK; the facade the
// device controls use; the limit's message box; Enter that does not close.
// Writes screens/tag_select_en.png and screens/tag_select_zh.png.
#include <gtest/gtest.h>

#include "DevSelectTagDialog.h"
#include "DeviceTagAddress.h"
#include "TagSeletList.h"
#include "TreeGridCell.h"
#include "UiText.h"
#include "WinStringConvert.h"
#include "WindowTest.h"
#include "support/WideFixtures.h"

using DEVICE::CTagSeletList;
using DEVICE::TagSelectId::FindNext;
using DEVICE::TagSelectId::SearchEdit;

namespace {

// A name as the compiled type list keeps it (GB18030 unless told otherwise).
std::string Gbk(const char* utf8)
{
    std::string out;
    Utf8ToGb18030(utf8, out);
    return out;
}

std::shared_ptr<DevTagAddressNS::DeviceTagAddress> PlcStore()
{
    using namespace typegen;
    return widefx::storeOf(
        widefx::compile({structDef("Motor_T", {{"Speed", "Int"}, {"Running", "Bool"}, {"Current", "Real"}}),
                         arrayDef("Motors_A", "Motor_T", {{1, 3}}),
                         structDef("Line_DB", {{"Motor", "Motor_T"}, {"Motors", "Motors_A"}, {"Count", "Int"}}),
                         structDef("Tank_DB", {{"Level", "Real"}, {Gbk("温度"), "Real"}, {Gbk("阀门"), "Bool"}}),
                         structDef("Root", {{"Line", "Line_DB"}, {"Tank", "Tank_DB"}})},
                        "Root"));
}

std::string Narrow(const CString& text)
{
    return widefx::N(text);
}

std::vector<std::string> PathsOf(const std::vector<const DEVICE::ITreeWide*>& items)
{
    std::vector<std::string> out;
    for (const auto* item : items) out.push_back(Narrow(item->getLabel()->getLabelFullName()));
    return out;
}

struct Language {
    WORD id;
    const char* screen;
    const char* okText;
};

class TagSelectWindow : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override
    {
        CTagSeletList::OverrideLanguageForTest(GetParam().id);
        UiTextTable::OverrideLanguageForTest(GetParam().id);
        store = PlcStore();
        root = store->getIntfTreeWide();
        ASSERT_NE(nullptr, root);
    }
    void TearDown() override
    {
        CTagSeletList::SetScript(nullptr);
        CTagSeletList::OverrideLanguageForTest(0);
        UiTextTable::OverrideLanguageForTest(0);
    }
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static void Click(CWnd& grid, POINT p)
    {
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        PumpMessages();
    }
    static void DoubleClick(CWnd& grid, POINT p)
    {
        Click(grid, p);
        grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        PumpMessages();
    }
    // The text part of a row's name cell (right of the tree and the box).
    static POINT TextOf(CTreeGridCtrl& grid, int row)
    {
        RECT cell;
        grid.GetCellRect(row, 1, &cell);
        return POINT{cell.right - 30, (cell.top + cell.bottom) / 2};
    }
    static void ClickCheck(CTagSeletList& dlg, const char* path)
    {
        auto& model = dlg.Model();
        auto& grid = dlg.GridCtrl();
        const int row = model.RowOf(model.GetTagTree()->GetTree(widefx::W(path)));
        ASSERT_GT(row, 0) << path;
        grid.EnsureVisible(row, 1);
        grid.Invalidate();
        grid.UpdateWindow();  // the check box is placed when drawn
        RECT box;
        grid.GetCheckCell(grid.GetNodeAtRow(row))->GetCheckPlacement(&box);
        Click(grid, Centre(box));
    }

    std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store;
    const DEVICE::ITreeWide* root = nullptr;
};

TEST_P(TagSelectWindow, ExpandCheckSearchAndOk)
{
    DEVICE::CDevSelectTagDialog facade;  // as the device control builds it
    facade.SetTagTree(root);
    facade.SetSelectTag({root->GetTree(widefx::W("Tank.Level"))});
    bool ran = false;
    bool afterEnter = false;
    CTagSeletList::SetScript([&](CTagSeletList& dlg) {
        ran = true;
        auto& grid = dlg.GridCtrl();
        auto& model = dlg.Model();
        // the window: 600 x 450 at factor 1, the grid subclassed and titled
        RECT frame;
        ::GetWindowRect(dlg.m_hWnd, &frame);
        EXPECT_EQ(600, frame.right - frame.left);
        EXPECT_EQ(450, frame.bottom - frame.top);
        CString ok;
        dlg.GetDlgItem(DEVICE::TagSelectId::Ok)->GetWindowText(ok);
        EXPECT_EQ(GetParam().okText, Narrow(ok));
        EXPECT_EQ(GetParam().id == 2052 ? "标签名称" : "Tag Name", Narrow(grid.GetItemText(0, 1)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, DEVICE::TagSelectId::Retain)));
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, DEVICE::TagSelectId::SelectAll)));
        EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, SearchEdit), ::GetFocus());
        const int tank = model.RowOf(root->GetTree(widefx::W("Tank")));
        EXPECT_EQ(2, grid.GetCheckCell(grid.GetNodeAtRow(tank))->GetCheck());  // Level pre-selected

        // a double click on Line loads and opens it
        const int line = model.RowOf(root->GetTree(widefx::W("Line")));
        DoubleClick(grid, TextOf(grid, line));
        EXPECT_NE(0u, grid.GetItemState(line, 1) & CellState::Expanded);
        const int count = model.RowOf(root->GetTree(widefx::W("Line.Count")));
        ASSERT_GT(count, line);
        EXPECT_GT(grid.GetRowHeight(count), 0);
        EXPECT_EQ("Line", Narrow(model.GetPath()));

        // checks by clicks: a struct never opened and a tag
        ClickCheck(dlg, "Line.Motor");
        ClickCheck(dlg, "Line.Count");
        EXPECT_EQ(2, grid.GetCheckCell(grid.GetNodeAtRow(line))->GetCheck());

        // a search: the Chinese member is found, its rows opened and focused
        dlg.GetDlgItem(SearchEdit)->SetWindowText(L"温");
        dlg.PressButton(FindNext);
        EXPECT_EQ("Tank.温度", Narrow(model.GetPath()));
        const int found = model.RowOf(root->GetTree(widefx::W("Tank.温度")));
        EXPECT_EQ(found, grid.GetFocusCell().row);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg.m_hWnd, FindNext)));

        // Enter in the search edit does not close the dialog: the key goes
        // through the dialog's own modal loop (PreTranslateMessage, then
        // IsDialogMessage, which would turn it into OK); the next step runs
        // after it only while the dialog is open.
        ::PostMessageW(::GetDlgItem(dlg.m_hWnd, SearchEdit), WM_KEYDOWN, VK_RETURN, 0);
        dlg.PostScriptStep([&](CTagSeletList& open) {
            afterEnter = true;
            EXPECT_TRUE(Screenshot(open.m_hWnd, GetParam().screen));
            open.PressButton(DEVICE::TagSelectId::Ok);
        });
    });
    EXPECT_TRUE(facade.DoModal());
    EXPECT_TRUE(ran);
    EXPECT_TRUE(afterEnter);
    std::vector<const DEVICE::ITreeWide*> result;
    EXPECT_EQ(5, facade.GetSelectTag(result));
    EXPECT_EQ(PathsOf(result), (std::vector<std::string>{"Line.Motor.Speed", "Line.Motor.Running", "Line.Motor.Current",
                                                         "Line.Count", "Tank.Level"}));
    EXPECT_FALSE(facade.GetUnselectFlag());  // the hidden box stays checked
}

TEST_P(TagSelectWindow, OverTheLimitTheMessageShowsAndTheDialogStays)
{
    MessageBoxRecorder boxes;
    MessageBoxRecorder::Records().clear();
    DEVICE::CDevSelectTagDialog facade;
    facade.SetTagTree(root);
    facade.SetSelectTag({root->GetTree(widefx::W("Tank.Level")), root->GetTree(widefx::W("Line.Count"))});
    facade.SetMaxSelectCount(1);
    facade.ShowSelectAllButtons(true);
    CTagSeletList::SetScript([&](CTagSeletList& dlg) {
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dlg.m_hWnd, DEVICE::TagSelectId::SelectAll)));
        dlg.PressButton(DEVICE::TagSelectId::Ok);
        EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
        ASSERT_EQ(1u, MessageBoxRecorder::Records().size());
        EXPECT_EQ("当前选择标签数大于1个，请去除部分标签后再尝试！", Narrow(MessageBoxRecorder::Records()[0].text));
        EXPECT_NE(0u, MessageBoxRecorder::Records()[0].type & MB_ICONERROR);
        // "Move Select" clears every row; Cancel ends
        dlg.PressButton(DEVICE::TagSelectId::SelectNone);
        dlg.PressButton(DEVICE::TagSelectId::Cancel);
    });
    EXPECT_FALSE(facade.DoModal());
}

INSTANTIATE_TEST_SUITE_P(Languages, TagSelectWindow,
                         ::testing::Values(Language{1033, "tag_select_en", "OK"},
                                           Language{2052, "tag_select_zh", "确定"}));

}  // namespace
