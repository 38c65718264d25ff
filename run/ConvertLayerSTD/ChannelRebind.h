// Rules of the channel rebinding commands: how a channel's new tag path is
// formed from its configured path, how a channel range is checked, and how a
// whole range is prepared before anything is applied. Plain functions; the
// device object supplies the look-ups (ChlRebind::Checks).
//
// Index positions of a path are counted from its start: every "[" opens a
// bracket group and starts a position, every "," inside brackets starts the
// next one. Text inside double quotes (a quoted member name) is never taken as
// a bracket, separator or ".". A path whose brackets do not pair up (a "]"
// without "[", a "[" inside brackets, a "[" never closed, an open quote) has
// no index positions. Every rule answers the empty text when it cannot form a
// path.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SChlInfo;

namespace ChlRebind {

// SetChlTag: the number at one index position is shifted by offset.
// dimension 0: the last position of the last bracket group; d >= 1: the d-th
// position of the path. The number is decimal with an optional sign (empty
// counts as 0). Empty result: no brackets, fewer than d positions, a negative
// dimension, a position that is no number, or a result outside 32 bits.
std::string ShiftIndex(const std::string& path, int64_t offset, int dimension);

// SetChlTagEx: the whole text of one bracket group becomes the decimal value.
// dimension 0: the last group; d >= 1: the d-th group. Empty result: no
// brackets, fewer than d groups, a negative dimension.
std::string SetIndex(const std::string& path, int64_t value, int dimension);

// SetChlTagStrs: the path's components (split at ".") are counted from 1;
// level 0 or 1 picks the first, level k the k-th, or the last when there are
// fewer. That component becomes member followed by the component's own index
// part (its text from its first "[" through its first "]"). A path without
// "." becomes member. A negative level gives the empty text.
std::string ReplaceMember(const std::string& path, int level, const std::string& member);

// SetChlTagStrsEx: every occurrence of oldText that is bounded on each side by
// the start or end of the path or one of the delimiter characters becomes
// newText, scanning left to right and going on after each replacement. An
// empty oldText replaces nothing.
std::string ReplaceDelimited(const std::string& path, const std::string& oldText, const std::string& newText,
                             const std::string& delimiters);

// Code of a range refusal, kept within 1 .. INT_MAX so that no refusal can
// read as success or as another negative answer.
int RangeCode(int64_t value);

// 0 when channels first .. first + count - 1 (1-based) all exist among n, and
// for a count of 0 (nothing to rebind) when first lies within 1 .. n + 1;
// otherwise 100000 + first + count - n. A first channel of 0 or below and a
// negative count are refused as well.
int CheckRange(int64_t first, int64_t count, int64_t n);

// 0 when channel c (1-based) exists among n; otherwise 100000 + c.
int CheckChannel(int64_t c, int64_t n);

// What the device tells about tags. Paths are those given to AGLink (with the
// PLC's own name).
struct Checks {
    // Configured path of channel index i (0-based), empty when it has none.
    std::function<std::string(int)> basePath;
    // True when the path is a leaf of the device's tag tree.
    std::function<bool(const std::string&)> isLeaf;
    // True when the path names a node of the symbol table.
    std::function<bool(const std::string&)> isNodeExist;
    // True when the values of the two tags cannot be exchanged.
    std::function<bool(const std::string&, const std::string&)> isDataTypeConflict;
};

// One channel's prepared rebinding: the channel index (0-based), its record
// (filled in by the device before it applies the rebinding) and its new path.
struct ChlTagRename {
    int nChannel = -1;
    SChlInfo* pChannel = nullptr;
    std::string strPath;
};

// The new path of one channel from its configured path.
using Rule = std::function<std::string(const std::string& basePath)>;

// Checks one channel (1-based number c) and its new path in the order: empty,
// not a leaf, no node, value-class conflict. 0, 300000 + c or 200000 + c.
int CheckNewPath(int c, const std::string& basePath, const std::string& newPath, const Checks& checks);

// Prepares channels first .. first + count - 1 (1-based) of n: the range check,
// then for each channel its new path by rule and CheckNewPath. Answers 0 with
// out holding one entry per channel, or the first failure's code with out
// empty.
int PrepareRange(int64_t first, int64_t count, int64_t n, const Rule& rule, const Checks& checks,
                 std::vector<ChlTagRename>& out);

}  // namespace ChlRebind
