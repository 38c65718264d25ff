// The tag selection dialog without its window: the facade's settings, the
// grid, adding rows and loading children (TagSeletListModel.h).
#include "TagSeletListModel.h"

#include "DeviceTagAddress.h"
#include "TagSelectTrace.h"
#include "TreeGridCell.h"
#include "UiText.h"

namespace DEVICE {

// _LoadChildren recognises a placeholder row by this text together with item data 0.
const XCHAR* const kPlaceholderText = _T("VEXA Default item");
const XCHAR* const kDefaultColumnTitles[3] = {_T("标签名称"), _T("数据类型"), _T("标签注释")};

namespace {

constexpr UINT kColumnFormat = 0x25;  // DT_CENTER | DT_VCENTER | DT_SINGLELINE
constexpr COLORREF kLockedTextColour = 0x7F7F7F;

}  // namespace

TagSeletListModel::TagSeletListModel(TagSelectGrid& grid)
    : m_gridHost(grid), m_grid(grid.Grid()), m_tree(grid.Tree()), m_factor(DpiScale::Instance().Factor())
{
    const double f = m_factor;
    // At factor 1: 600 - 160 - 6 x 8 = 392. _InitGrid multiplies this value by m_factor once more
    // when it sets column 1's width.
    m_nNameWidth = static_cast<int>(static_cast<int>(600 * f) - 160 * f - 6 * static_cast<int>(8 * f));
    for (int i = 0; i < 3; ++i) m_titles[i] = kDefaultColumnTitles[i];
    // Reserves room for search results up front.
    m_vecFind.reserve(5000);
}

TagSeletListModel::~TagSeletListModel()
{
    // Releasing the store calls setModuleDataSave(false) on a store that is still held.
    ReleaseTagAddress();
}

// ------------------------------------------------------------- settings

void TagSeletListModel::SetTagTree(const ITreeWide* root)
{
    TAGSELECT_TRACE("DEVICE::CTagSeletList::SetTagTree");
    // Setting the same root leaves m_bTreeChanged as it is. The flag stays true until
    // _ReloadTagTree clears it.
    if (root == m_pTree) return;
    m_pTree = root;
    m_bTreeChanged = true;
}

void TagSeletListModel::SetSelectTag(const std::vector<const ITreeWide*>& selected)
{
    // Only copied here; the selection map is built from it at the next reload.
    m_vecSelect = selected;
}

int TagSeletListModel::GetSelectTag(std::vector<const ITreeWide*>& out)
{
    TAGSELECT_TRACE("DEVICE::CTagSeletList::GetSelectTag");
    out = m_vecSelect;
    return static_cast<int>(out.size());
}

bool TagSeletListModel::SetTagAddress(std::shared_ptr<DevTagAddressNS::DeviceTagAddress> store)
{
    // Setting the same store again returns true without a second setModuleDataSave(true). A
    // different store releases the old one first, and a null store just clears it. Success means
    // setModuleDataSave(true) returned 0, and the store is kept either way.
    if (store == m_store) return true;  // already kept
    ReleaseTagAddress();
    m_store = std::move(store);
    if (m_store == nullptr) return true;
    return m_store->setModuleDataSave(true) == 0;
}

void TagSeletListModel::ReleaseTagAddress()
{
    if (m_store == nullptr) return;
    m_store->setModuleDataSave(false);
    m_store.reset();
}

void TagSeletListModel::SetColumnTitles(const CString& name, const CString& type, const CString& note)
{
    const CString given[3] = {name, type, note};
    // Each empty title falls back to its own default column title.
    for (int i = 0; i < 3; ++i) m_titles[i] = given[i].IsEmpty() ? CString(kDefaultColumnTitles[i]) : given[i];
}

// ------------------------------------------------------------- the grid

void TagSeletListModel::InitUI()
{
    TAGSELECT_TRACE("DEVICE::CTagSeletList::_InitUI");
    _ReloadTagTree();
}

void TagSeletListModel::_ReloadTagTree()
{
    TAGSELECT_TRACE("DEVICE::CTagSeletList::_ReloadTagTree");
    // Nothing of an earlier tree may stay: rows, nodes, search results.
    m_itemNodes.clear();
    m_selectable.clear();
    m_vecFind.clear();
    m_strLastPattern.Empty();
    m_nFindIndex = 0;
    _CreateSelectTree();
    _InitGrid();
    m_bTreeChanged = false;
    // Without a tree the grid keeps its header and columns but gets no rows.
    if (m_pTree == nullptr) return;
    RedrawPauseScope pause(m_grid);
    _AddTreeItems(m_pTree, nullptr);
}

void TagSeletListModel::_CreateSelectTree()
{
    TAGSELECT_TRACE("DEVICE::CTagSeletList::_CreateSelectTree");
    m_selectMap.Clear();
    if (m_pTree == nullptr) return;
    // The map has to be built before any row is added, because _BatchEntry reads each row's first
    // check state from it.
    m_selectMap.Build(m_vecSelect);
}

void TagSeletListModel::_InitGrid()
{
    TAGSELECT_TRACE("DEVICE::CTagSeletList::_InitGrid");
    RedrawPauseScope pause(m_grid);
    // Items are deleted only when the grid already holds something, which is the case on every
    // reload after the first.
    if (m_grid.GetRowCount() > 0 || m_grid.GetColumnCount() > 0) {
        m_tree.DeleteAllItems();
        m_grid.DeleteAllItems();
    }
    m_tree.SetTreeCellType(1);
    m_tree.SetCheckPropagation(true);
    m_grid.SetListMode(TRUE);
    m_grid.SetEditable(FALSE);
    // Column 0 has width 0 and holds each row's item pointer as item data. Columns 1-3 carry the
    // titles, and column 1 is the tree column.
    m_grid.InsertColumn(_T(""), kColumnFormat);
    for (const CString& title : m_titles) m_grid.InsertColumn(title, kColumnFormat);
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedRowSelection(FALSE);
    m_tree.SetTreeColumn(1);
    m_grid.SetColumnWidth(0, 0);
    m_grid.SetColumnWidth(1, static_cast<int>(m_factor * m_nNameWidth));
    m_grid.SetColumnWidth(2, static_cast<int>(75 * m_factor));
    m_grid.SetColumnWidth(3, static_cast<int>(75 * m_factor));
    m_gridHost.SetSizeHiddenColumns(false);
    m_grid.Refresh();
}

// ------------------------------------------------------------- rows

void TagSeletListModel::_AddTreeItems(const ITreeWide* parentItem, CTreeNode* parentNode)
{
    // The children and their placeholders go in as one batch: the rows below
    // move once, however many children there are.
    const int count = parentItem->getChildCount();
    // items lists the non-null children in order. batch holds each child's entry, followed by a
    // placeholder entry when the child has children. The placeholder's second field is the index
    // of the entry just pushed, which is that child.
    std::vector<const ITreeWide*> items;
    std::vector<TreeBatchItem> batch;
    items.reserve(static_cast<size_t>(count));
    batch.reserve(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        const ITreeWide* child = parentItem->getChild(static_cast<uint32_t>(i));
        if (child == nullptr) continue;
        items.push_back(child);
        batch.push_back(_BatchEntry(child, parentNode));
        if (child->getChildCount() > 0)
            batch.push_back(TreeBatchItem{kPlaceholderText, int(batch.size()) - 1, 0, false});
    }
    if (batch.empty()) return;
    const std::vector<CTreeNode*> nodes =
        m_tree.InsertItems(batch, parentNode != nullptr ? parentNode : TreeInsert::Root(), TreeInsert::Last(), false);
    // Nodes are matched back to items by position, so this depends on one node per batch entry in
    // batch order.
    if (nodes.size() != batch.size()) return;
    size_t at = 0;
    for (const ITreeWide* item : items) {
        CTreeNode* node = nodes[at++];
        // For items A (a leaf) and B (with children), the nodes are [A, B, B's placeholder]. at
        // skips the placeholder together with its item.
        CTreeNode* placeholder = item->getChildCount() > 0 ? nodes[at++] : nullptr;
        _FinishTreeItem(item, node, placeholder);
    }
}

TreeBatchItem TagSeletListModel::_BatchEntry(const ITreeWide* item, CTreeNode* parentNode)
{
    const ILabelWide* label = item->getLabel();
    const ITreeWide* parentItem = item->getParent();
    const int check = m_selectMap.InitialCheck(item);
    // Syncing is on only for a row below the top level whose parent is not Mixed.
    const bool sync = parentNode != nullptr && !m_selectMap.IsMixed(parentItem);
    CString name = label != nullptr ? label->getLabelName() : CString();
    // A name starting with "[" gets the parent's name in front, so "[1]" under "Motor" shows as
    // "Motor[1]".
    if (!name.IsEmpty() && name.GetAt(0) == XCHAR('[') && parentItem != nullptr && parentItem->getLabel() != nullptr)
        name = parentItem->getLabel()->getLabelName() + name;
    return TreeBatchItem{name, -1, check, sync};
}

void TagSeletListModel::_FinishTreeItem(const ITreeWide* item, CTreeNode* node, CTreeNode* placeholder)
{
    const int row = m_tree.GetNodeRow(node);
    _FillRow(row, item);
    // RowOf, _CheckOf and _NodeOf find the row through this map, so an item whose branch was never
    // loaded has no row.
    m_itemNodes[item] = node;
    // A row is locked when its item is not selectable, or when a filter is set, the item is not
    // selectable by itself, and the filter rejects it.
    const bool locked =
        !_IsSelectable(item) || (m_pFilter != nullptr && !IsSelectableByItself(item) && !m_pFilter->accept(item));
    if (locked) _LockRow(row, node);
    if (placeholder != nullptr) {
        // The placeholder is hidden and the node shown collapsed, so the row offers an expander
        // without its children being loaded.
        m_tree.ShowItem(m_tree.GetNodeRow(placeholder), false);
        if (CTreeCell* cell = m_tree.GetTreeCell(node)) cell->SetExpanded(false);
    }
}

void TagSeletListModel::_FillRow(int row, const ITreeWide* item)
{
    // All four cells become read-only. Column 0's item data carries the item pointer, which ItemAt
    // reads back.
    for (int col = 0; col < 4; ++col)
        m_grid.SetItemState(row, col, m_grid.GetItemState(row, col) | CellState::ReadOnly);
    m_grid.SetItemData(row, 0, reinterpret_cast<LPARAM>(item));
    if (const ILabelWide* label = item->getLabel()) {
        m_grid.SetItemText(row, 2, label->getDataTypeName());
        m_grid.SetItemText(row, 3, label->getLabelComment());
    }
}

void TagSeletListModel::_LockRow(int row, CTreeNode* node)
{
    // A locked row has its check stored as 0 and its name drawn in grey.
    if (CTreeGridCellCheck* cell = m_tree.GetCheckCell(node)) cell->StoreCheck(0);
    m_grid.SetItemState(row, 1, m_grid.GetItemState(row, 1) | CellState::Locked);
    m_grid.SetItemFgColour(row, 1, kLockedTextColour);
}

bool TagSeletListModel::_IsSelectable(const ITreeWide* item)
{
    // Items that are selectable by themselves are answered at once. The others are cached in
    // m_selectable, which _ReloadTagTree clears.
    if (IsSelectableByItself(item)) return true;
    // Of unknown kind, it may take a search below it.
    const auto known = m_selectable.find(item);
    if (known != m_selectable.end()) return known->second;
    const bool selectable = IsSelectable(item);
    m_selectable[item] = selectable;
    return selectable;
}

bool TagSeletListModel::_LoadChildren(CTreeNode* node)
{
    const int row = m_tree.GetNodeRow(node);
    const ITreeWide* item = ItemAt(row);
    // Loading happens only while the row directly below is still this node's placeholder: item
    // data 0, the placeholder text, and the node as its parent. Once loaded, that row is a real
    // child, so later calls return false and the children are added only once.
    if (item == nullptr || row + 1 >= m_grid.GetRowCount()) return false;
    if (m_grid.GetItemData(row + 1, 0) != 0 || m_grid.GetItemText(row + 1, 1) != kPlaceholderText) return false;
    CTreeNode* placeholder = m_tree.GetNodeAtRow(row + 1);
    if (placeholder == nullptr || m_tree.GetParentNode(placeholder) != node) return false;
    RedrawPauseScope pause(m_grid);
    _AddTreeItems(item, node);
    // The children are added before the placeholder is deleted.
    m_tree.DeleteItem(placeholder);
    return true;
}

void TagSeletListModel::OnDoubleClick(int row)
{
    CTreeNode* node = m_tree.GetNodeAtRow(row);
    const ITreeWide* item = ItemAt(row);
    if (node == nullptr || item == nullptr || item->getChildCount() == 0) return;
    // Whether the row is expanded is read from the state of column 1.
    if ((m_grid.GetItemState(row, 1) & CellState::Expanded) != 0) {
        m_tree.Collapse(node);
    } else {
        _LoadChildren(node);
        m_tree.Expand(node);
    }
    _SetPath(item);
}

void TagSeletListModel::OnExpanded(int row, int col)
{
    if (col != 1) return;
    if (CTreeNode* node = m_tree.GetNodeAtRow(row)) _LoadChildren(node);
}

void TagSeletListModel::_SetPath(const ITreeWide* item)
{
    TAGSELECT_TRACE("DEVICE::CTagSeletList::_SetPath");
    const ILabelWide* label = item != nullptr ? item->getLabel() : nullptr;
    m_strPath = label != nullptr ? label->getLabelFullName() : CString();
}

// ------------------------------------------------------------- look-ups

const ITreeWide* TagSeletListModel::ItemAt(int row) const
{
    // The header row and rows outside the grid give null. So does a placeholder, whose item data
    // is 0.
    if (row < m_grid.GetFixedRowCount() || row >= m_grid.GetRowCount()) return nullptr;
    return reinterpret_cast<const ITreeWide*>(m_grid.GetItemData(row, 0));
}

CTreeNode* TagSeletListModel::_NodeOf(const ITreeWide* item) const
{
    const auto found = m_itemNodes.find(item);
    return found == m_itemNodes.end() ? nullptr : found->second;
}

int TagSeletListModel::RowOf(const ITreeWide* item) const
{
    const CTreeNode* node = _NodeOf(item);
    // -1 when the item has no node, for example inside a branch that was never loaded.
    return node != nullptr ? m_tree.GetNodeRow(node) : -1;
}

int TagSeletListModel::_CheckOf(const ITreeWide* item) const
{
    const CTreeGridCellCheck* cell = m_tree.GetCheckCell(_NodeOf(item));
    // 0 when the item has no node or the node has no check cell.
    return cell != nullptr ? cell->GetCheck() : 0;
}

}  // namespace DEVICE
