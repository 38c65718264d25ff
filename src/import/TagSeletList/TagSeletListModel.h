// The tag selection dialog without its window: DEVICE::TagSeletListModel
// holds what the dialog (win/TagSeletList.h) shows and answers, and drives
// the dialog's tree grid through the grid's window-free interface, so that
// the same code runs over the real grid window and, in the native tests,
// over a grid without a window.
//
// It keeps the tag tree (DEVICE::ITreeWide), the pre-selected leaves that
// become the result list on OK, the selection map (TagSelectMap.h), the map
// from tree items to the grid's nodes, the search's results and the import
// callback. Rows are added lazily: a row with children gets a hidden
// placeholder child until its children are first needed.
//
// Sources: TagSeletListModel.cpp (the facade's settings, the grid, rows and
// loading), TagSeletListFind.cpp (find next), TagSeletListResult.cpp (OK,
// select all and none, import).
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "Afx.h"
#include "DevSelectTag.h"
#include "GridInput.h"
#include "SelectableTag.h"
#include "TagSelectMap.h"
#include "TreeGrid.h"

namespace DevTagAddressNS {
class DeviceTagAddress;
}

namespace DEVICE {

// What the dialog needs of its tree grid besides the grid and tree interfaces.
class TagSelectGrid {
public:
    virtual CGridInput& Grid() = 0;
    virtual CTreeGrid& Tree() = 0;
    // The grid's size-hidden-columns flag: off, so that the hidden column 0
    // cannot be picked up for sizing by mouse.
    virtual void SetSizeHiddenColumns(bool on) = 0;

protected:
    ~TagSelectGrid() = default;
};

// The text of the placeholder row below a row whose children are not loaded.
extern const XCHAR* const kPlaceholderText;
// The grid's column titles when the plug-in's string table has none.
extern const XCHAR* const kDefaultColumnTitles[3];
// Dialog 10000 and its controls.
namespace TagSelectId {
enum : int {
    Dialog = 10000,
    Ok = 1,
    Cancel = 2,
    Import = 3,
    Retain = 1008,
    SearchEdit = 10001,
    Grid = 10002,
    FindNext = 10003,
    SelectAll = 10004,
    SelectNone = 10005,
    // the plug-in's string table: the grid's column titles
    TitleName = 12000,
    TitleType = 12001,
    TitleNote = 12002,
};
}

class TagSeletListModel {
public:
    explicit TagSeletListModel(TagSelectGrid& grid);
    ~TagSeletListModel();
    TagSeletListModel(const TagSeletListModel&) = delete;
    TagSeletListModel& operator=(const TagSeletListModel&) = delete;

    // ---- the facade's settings
    void SetTagTree(const ITreeWide* root);
    bool IsTreeChanged() const { return m_bTreeChanged; }
    const ITreeWide* GetTagTree() const { return m_pTree; }
    void SetOption(int option) { m_nOption = option; }
    void SetSelectTag(const std::vector<const ITreeWide*>& selected);
    int GetSelectTag(std::vector<const ITreeWide*>& out);
    void SetUnselectFlag(bool flag) { m_bUnselect = flag; }
    bool GetUnselectFlag() const { return m_bUnselect; }
    void SetImportCallback(stCallBack* callback) { m_pCallback = callback; }
    void SetMaxSelectCount(unsigned count) { m_nMaxCount = count; }
    unsigned GetMaxSelectCount() const { return m_nMaxCount; }
    void ShowSelectAllButtons(bool show) { m_bShowButtons = show; }
    bool GetShowSelectAllButtons() const { return m_bShowButtons; }
    void SetCheckFilter(CTagCheckFilter* filter) { m_pFilter = filter; }
    bool SetTagAddress(std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store);
    // Lets a held store go (setModuleDataSave(false)).
    void ReleaseTagAddress();

    // The grid's column titles (the plug-in's strings 12000-12002).
    void SetColumnTitles(const CString& name, const CString& type, const CString& note);

    // ---- the dialog's operations
    // Rebuilds the grid from the tree: the selection map, the grid, the
    // top-level rows.
    void InitUI();
    // Double click on a row with children: collapses an expanded one, else
    // loads its children and expands it; the path follows the row.
    void OnDoubleClick(int row);
    // The grid expanded a row: its children are loaded (tree column only).
    void OnExpanded(int row, int col);
    // "Find next" with the search edit's text.
    void FindNext(const CString& text);
    // "All Select" (1) and "Move Select" (0).
    void CheckAll(int state);
    // The import button; true when the grid was rebuilt: the import ran, or
    // the tree changed during it whatever it answered (the result list found
    // again by path in the new tree).
    bool Import();
    enum class OkAnswer {
        Close,      // the result list is ready; the dialog ends with IDOK
        OverLimit,  // more leaves than the limit: the message, the dialog stays
    };
    // OK, with the state of check box 1008.
    OkAnswer Ok(bool retainChecked);
    // The message of an over-limit selection.
    CString LimitMessage() const;

    // ---- for scripts and tests
    // Loads the rows down to the item the path names and sets its check (with
    // propagation); false when the path names nothing or the row is locked.
    bool CheckPath(const CString& path, int state);
    // The row of an item; -1 when it has none.
    int RowOf(const ITreeWide* item) const;
    // The tree item of a row; null for a placeholder or a row outside the grid.
    const ITreeWide* ItemAt(int row) const;
    const CString& GetPath() const { return m_strPath; }
    const std::vector<const ITreeWide*>& FindResults() const { return m_vecFind; }
    size_t FindIndex() const { return m_nFindIndex; }
    const TagSelectMap& SelectionMap() const { return m_selectMap; }
    double Factor() const { return m_factor; }

private:
    void _ReloadTagTree();
    void _CreateSelectTree();
    void _InitGrid();
    // Adds an item's children (the tree's top-level items for the root) with
    // their check states, locks and lazy-loading placeholders.
    void _AddTreeItems(const ITreeWide* parentItem, CTreeNode* parentNode);
    TreeBatchItem _BatchEntry(const ITreeWide* item, CTreeNode* parentNode);
    void _FinishTreeItem(const ITreeWide* item, CTreeNode* node, CTreeNode* placeholder);
    void _FillRow(int row, const ITreeWide* item);
    void _LockRow(int row, CTreeNode* node);
    // IsSelectable (SelectableTag.h), its answers remembered.
    bool _IsSelectable(const ITreeWide* item);
    // Adds the children of the node's item when its placeholder is still
    // there; true when they were added.
    bool _LoadChildren(CTreeNode* node);
    void _SetPath(const ITreeWide* item);
    void _FindString(const CString& text);
    void _CollectFound(const CString& pattern);
    void _ShowFound(const ITreeWide* found);
    void _GetSelectTag();
    void _SetSelectSubNode(const ITreeWide* top, std::vector<const ITreeWide*>& out);
    int _CheckOf(const ITreeWide* item) const;
    CTreeNode* _NodeOf(const ITreeWide* item) const;

    TagSelectGrid& m_gridHost;
    CGridInput& m_grid;
    CTreeGrid& m_tree;
    double m_factor;
    int m_nNameWidth;  // the name column's width before the factor
    CString m_titles[3];

    const ITreeWide* m_pTree = nullptr;
    bool m_bTreeChanged = false;
    int m_nOption = 0;
    std::vector<const ITreeWide*> m_vecSelect;  // pre-selected, then the result
    TagSelectMap m_selectMap;
    std::unordered_map<const ITreeWide*, CTreeNode*> m_itemNodes;
    std::unordered_map<const ITreeWide*, bool> m_selectable;  // answers of _IsSelectable
    std::vector<const ITreeWide*> m_vecFind;
    CString m_strLastPattern;
    size_t m_nFindIndex = 0;
    CString m_strPath;
    bool m_bUnselect = false;
    stCallBack* m_pCallback = nullptr;  // not owned
    unsigned m_nMaxCount = 0;
    bool m_bShowButtons = false;
    CTagCheckFilter* m_pFilter = nullptr;  // not owned
    std::shared_ptr<DevTagAddressNS::DeviceTagAddress> m_store;
};

}  // namespace DEVICE
