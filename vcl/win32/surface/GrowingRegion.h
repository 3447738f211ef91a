#pragma once
// A region that rectangles join one at a time, the way a draw hands them
// over: a rectangle that continues the last one along the same rows (same top
// and bottom, touching or overlapping it) widens that one instead of joining
// the region, so a band of bars joins it once, not once a bar (each join is a
// new region and a combination of two in the window system).

#include "vcl/win32/surface/Region.h"

#include <algorithm>

namespace Vcl {

class TGrowingRegion {
public:
    void Add(const RECT& rect)
    {
        if (rect.right <= rect.left || rect.bottom <= rect.top)
            return;
        if (HasRun_ && rect.top == Run_.top && rect.bottom == Run_.bottom && rect.left <= Run_.right &&
            rect.right >= Run_.left) {
            Run_.left = std::min(Run_.left, rect.left);
            Run_.right = std::max(Run_.right, rect.right);
            return;
        }
        Settle();
        Run_ = rect;
        HasRun_ = true;
    }
    bool IsEmpty() const { return !HasRun_ && Region_.IsEmpty(); }
    // All of it; it may be changed in place.
    TRegion& Region()
    {
        Settle();
        return Region_;
    }
    const TRegion& Region() const
    {
        Settle();
        return Region_;
    }
    void Clear()
    {
        HasRun_ = false;
        Region_.Clear();
    }

private:
    void Settle() const
    {
        if (HasRun_) {
            HasRun_ = false;
            Region_.Add(Run_);
        }
    }

    mutable TRegion Region_;
    mutable RECT Run_{};
    mutable bool HasRun_ = false;
};

} // namespace Vcl
