// Text tests of the tag selection dialog's search: see TagSelectMatch.h.
#include "TagSelectMatch.h"

namespace DEVICE {

bool WildcardMatchNoCase(const CString& pattern, const CString& text)
{
    CString p = pattern;
    CString t = text;
    p.MakeLower();
    t.MakeLower();
    const int pn = p.GetLength();
    const int tn = t.GetLength();
    // Greedy scan: on a mismatch return to the last '*' and let it take one
    // more character. Each return moves the star's start forward, so the
    // work is bounded by pn x tn.
    int pi = 0, ti = 0, star = -1, resume = 0;
    while (ti < tn) {
        if (pi < pn && (p.GetAt(pi) == XCHAR('?') || p.GetAt(pi) == t.GetAt(ti))) {
            ++pi;
            ++ti;
        } else if (pi < pn && p.GetAt(pi) == XCHAR('*')) {
            star = pi++;
            resume = ti;
        } else if (star >= 0) {
            pi = star + 1;
            ti = ++resume;
        } else {
            return false;
        }
    }
    while (pi < pn && p.GetAt(pi) == XCHAR('*')) ++pi;
    return pi == pn;
}

bool IsPathPrefix(const CString& prefix, const CString& path)
{
    const int n = prefix.GetLength();
    if (n == 0 || n > path.GetLength()) return false;
    if (path.Left(n) != prefix) return false;
    if (n == path.GetLength()) return true;
    const XCHAR next = path.GetAt(n);
    return next == XCHAR('.') || next == XCHAR('[');
}

}  // namespace DEVICE
