// A tree grid without a window for the tests: a LayoutGrid (simulated client
// area and scroll bars) with a CTreeGrid beside it, notifications recorded
// and answered from a table, and trees built from an indented text fixture:
//
//   A [checked]
//     A1
//     A2 [locked]
//   B [collapsed]
//
// Two spaces per level; marks: [checked], [partial], [locked], [collapsed],
// [hidden] (ShowItem(row, false)). Dump() writes the rows back in the same
// form with what the grid shows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "LayoutGrid.h"
#include "TreeGrid.h"
#include "TreeGridCell.h"

class TreeTestGrid : public LayoutGrid, public CTreeGrid {
public:
    // One fixed row, four columns, the tree in column 1 with check cells.
    explicit TreeTestGrid(bool checkCells = true);
    ~TreeTestGrid() override;

    using CTreeGrid::DeleteAllItems;

    struct Note {
        int row, col, code;
    };
    std::vector<Note> notes;
    std::map<int, LRESULT> answers;  // notification code -> the owner's answer
    std::vector<CString> debugLines;

    CGridCellBase* CreateCell(int row, int col) override;
    LRESULT SendMessageToParent(int row, int col, int code) override;
    void DebugOutput(LPCTSTR text) override { debugLines.emplace_back(text); }

    // Builds the fixture's nodes as last children (their rows appended in
    // tree order); answers the nodes by name.
    std::map<std::string, CTreeNode*> Build(const std::string& fixture);
    // Every data row: indentation, the tree text, [h=<height>] when hidden
    // (0), the check state as [0]/[1]/[2] for check cells, [locked].
    std::string Dump() const;
    // The rows of the tree in pre-order must be the grid's rows in order, with
    // every cell's remembered row, level, hidden key and height, the hidden
    // height map, the parents' check counts and the heights' running sums in
    // step. Answers "" when all agree, else what did not.
    std::string Inconsistency() const;

    std::string TextOf(const CTreeNode* node) const;
    int CheckOf(const CTreeNode* node) const;
    // Marks the node's tree cell selected (clicks need it) and clicks the
    // middle of its check box.
    void ClickCheck(const CTreeNode* node);
};
