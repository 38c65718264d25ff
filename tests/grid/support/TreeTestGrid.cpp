/*
 * A tree grid for tests that joins LayoutGrid's simulated window with CTreeGrid. Build makes a
 * tree from indented fixture text with marks for check state, lock, collapse and hiding. Dump
 * prints the shown rows in the same indented form. Inconsistency walks the tree and reports every
 * disagreement between nodes, rows, cells, check counts, heights and the hidden map. ClickCheck
 * clicks a node's check box. Notifications are recorded and answered by code from answers.
 */
#include "TreeTestGrid.h"

#include <sstream>

namespace {
// Keeps only the low eight bits of each character, so text outside ASCII is cut down per
// character.
std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) out.push_back(static_cast<char>(text[i]));
    return out;
}

// Each byte becomes one TCHAR as it stands, without decoding.
CString Wide(const std::string& text)
{
    CString out;
    for (char c : text) out += static_cast<TCHAR>(c);
    return out;
}

// Only the first occurrence of mark is removed.
bool TakeMark(std::string& line, const std::string& mark)
{
    const size_t at = line.find(mark);
    if (at == std::string::npos) return false;
    line.erase(at, mark.size());
    return true;
}

std::string Trim(std::string text)
{
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}
}  // namespace

TreeTestGrid::TreeTestGrid(bool checkCells) : LayoutGrid(1, 4, 1, 0), CTreeGrid(static_cast<CGridLayout&>(*this))
{
    SetTreeCellType(checkCells ? 1 : 0);
    SetCheckPropagation(true);
}

TreeTestGrid::~TreeTestGrid()
{
    // The derived destructor body runs before the bases are destroyed, so the tree's items go
    // while both bases still exist.
    CTreeGrid::DeleteAllItems();
}

CGridCellBase* TreeTestGrid::CreateCell(int row, int col)
{
    // A tree cell wins; only when CreateTreeCell gives null does the layout make the cell.
    if (CGridCellBase* cell = CreateTreeCell(row, col)) return cell;
    return LayoutGrid::CreateCell(row, col);
}

LRESULT TreeTestGrid::SendMessageToParent(int row, int col, int code)
{
    notes.push_back({row, col, code});
    const auto answer = answers.find(code);
    // Codes missing from answers are answered with 0.
    return answer == answers.end() ? 0 : answer->second;
}

std::map<std::string, CTreeNode*> TreeTestGrid::Build(const std::string& fixture)
{
    std::map<std::string, CTreeNode*> nodes;
    // stack[i] holds the last node inserted at level i; for lines "A", "  B", "  C", "D", B and C
    // get A as parent and D the root.
    std::vector<CTreeNode*> stack;  // the last node of each level
    std::vector<CTreeNode*> collapse, hide;
    std::istringstream lines(fixture);
    std::string line;
    while (std::getline(lines, line)) {
        if (Trim(line).empty()) continue;
        size_t indent = 0;
        while (indent < line.size() && line[indent] == ' ') ++indent;
        // Two spaces a level, rounding down: three spaces is level 1.
        const size_t level = indent / 2;
        const bool checked = TakeMark(line, "[checked]");
        const bool partial = TakeMark(line, "[partial]");
        const bool locked = TakeMark(line, "[locked]");
        const bool collapsed = TakeMark(line, "[collapsed]");
        const bool hidden = TakeMark(line, "[hidden]");
        const std::string name = Trim(line);
        // Each line may be at most one level deeper than the line before, since its parent is read
        // from stack[level - 1].
        stack.resize(level);
        CTreeNode* parent = level == 0 ? TreeInsert::Root() : stack[level - 1];
        // Checked takes precedence over partial: state 1, 2 or 0 for neither.
        CTreeNode* node = InsertItem(Wide(name), parent, TreeInsert::Last(), false, checked ? 1 : partial ? 2 : 0);
        stack.push_back(node);
        // A repeated name keeps only the later node in the map.
        nodes[name] = node;
        if (locked) {
            const int row = GetNodeRow(node);
            SetItemState(row, GetTreeColumn(), GetItemState(row, GetTreeColumn()) | CellState::Locked);
        }
        if (collapsed) collapse.push_back(node);
        if (hidden) hide.push_back(node);
    }
    // Collapsing runs in reverse fixture order, so nested collapsed nodes go before their
    // ancestors, and hiding runs only after all collapsing.
    for (auto it = collapse.rbegin(); it != collapse.rend(); ++it) Collapse(*it);
    for (CTreeNode* node : hide) ShowItem(GetNodeRow(node), false);
    return nodes;
}

std::string TreeTestGrid::TextOf(const CTreeNode* node) const
{
    return Narrow(GetItemText(GetNodeRow(node), GetTreeColumn()));
}

int TreeTestGrid::CheckOf(const CTreeNode* node) const
{
    const CTreeGridCellCheck* cell = GetCheckCell(node);
    return cell ? cell->GetCheck() : -1;
}

std::string TreeTestGrid::Dump() const
{
    std::ostringstream out;
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) {
        const CTreeNode* node = GetNodeAtRow(row);
        if (node == nullptr) {
            out << "? row " << row << "\n";
            continue;
        }
        // Two spaces a level, as Build reads them; [h=0] marks a zero row height and [n] a check
        // value.
        out << std::string(static_cast<size_t>(node->GetLevel()) * 2, ' ') << TextOf(node);
        if (GetRowHeight(row) == 0) out << " [h=0]";
        if (CheckOf(node) >= 0) out << " [" << CheckOf(node) << "]";
        if (GetItemState(row, GetTreeColumn()) & CellState::Locked) out << " [locked]";
        out << "\n";
    }
    return out.str();
}

std::string TreeTestGrid::Inconsistency() const
{
    std::ostringstream out;
    int row = GetFixedRowCount();
    std::vector<const CTreeNode*> pending;
    const CTreeNode* root = GetRootNode();
    // Children are pushed in reverse so the first child pops first, giving pre-order, which must
    // match row order.
    for (size_t i = root->GetChildCount(); i > 0; --i) pending.push_back(root->GetChild(i - 1));
    size_t hiddenNodes = 0;
    const auto check = [&](bool ok, const char* what, const CTreeNode* node) {
        if (!ok) out << what << " at row " << row << " (" << TextOf(node) << ")\n";
    };
    while (!pending.empty()) {
        const CTreeNode* node = pending.back();
        pending.pop_back();
        check(GetNodeAtRow(row) == node, "node not at its row", node);
        check(node->GetCell() != nullptr && node->GetCell()->GetRow() == row, "stored row", node);
        check(node->GetLevel() == node->GetParent()->GetLevel() + 1, "level", node);
        check(node->GetCell() != nullptr && node->GetCell()->GetLevel() == node->GetLevel(), "cell level", node);
        const bool hidden = node->Has(CTreeNode::Key::Hidden);
        check(hidden == (GetRowHeight(row) == 0), "hidden key and height", node);
        check(!hidden || GetHiddenHeight(node) > 0, "no remembered height", node);
        if (hidden) ++hiddenNodes;
        // A node without a check cell must count as 0.
        check(node->GetCountedCheck() == (CheckOf(node) < 0 ? 0 : CheckOf(node)), "counted check", node);
        int counts[3] = {0, 0, 0};
        // The counted check, 0 to 2, indexes the tallies compared with ChildrenWithCheck.
        for (size_t i = 0; i < node->GetChildCount(); ++i) ++counts[node->GetChild(i)->GetCountedCheck()];
        for (int s = 0; s < 3; ++s) check(counts[s] == node->ChildrenWithCheck(s), "child check counts", node);
        const CTreeNode* prev = node->GetPrevSibling();
        check(prev == nullptr || prev->GetNextSibling() == node, "sibling links", node);
        for (size_t i = node->GetChildCount(); i > 0; --i) pending.push_back(node->GetChild(i - 1));
        ++row;
    }
    // The walk reaches the grid's row count only when every row belongs to a node.
    if (row != GetRowCount()) out << "rows " << GetRowCount() << " for " << row << " tree rows\n";
    // the running sums of the heights, which geometry reads, agree with them
    int64_t above = 0;
    for (int r = 0; r < GetRowCount(); ++r) {
        // sum(r) must equal the heights of rows 0 to r-1: heights 20, 0, 20 give sums 0, 20, 20;
        // only the first mismatch is reported.
        if (m_arRowHeights.sum(static_cast<size_t>(r)) != above) {
            out << "height sum above row " << r << "\n";
            break;
        }
        above += GetRowHeight(r);
    }
    if (hiddenNodes != GetHiddenCount())
        out << "hidden map holds " << GetHiddenCount() << " for " << hiddenNodes << "\n";
    return out.str();
}

void TreeTestGrid::ClickCheck(const CTreeNode* node)
{
    CTreeGridCellCheck* cell = GetCheckCell(node);
    // A node without a check cell is ignored.
    if (cell == nullptr) return;
    const int row = GetNodeRow(node);
    cell->SetState(cell->GetState() | CellState::Selected);
    // the check box is drawn right of the tree area
    const RECT rect{100, 20 * row, 200, 20 * row + 20};
    cell->SetLastRect(RECT{130, rect.top, rect.right, rect.bottom});
    RECT box;
    cell->GetCheckPlacement(&box);
    cell->OnClick(rect, POINT{(box.left + box.right) / 2 - rect.left, (box.top + box.bottom) / 2 - rect.top});
    cell->SetState(cell->GetState() & ~UINT(CellState::Selected));
}
