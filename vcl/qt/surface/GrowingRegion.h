#pragma once
// A region that rectangles join one at a time, the way a draw hands them
// over: a rectangle that continues the last one along the same rows (same top
// and bottom, touching or overlapping it) widens that one instead of joining
// the region, so a band of bars joins it once, not once a bar.

#include <QRect>
#include <QRegion>

#include <algorithm>

namespace Vcl {

class TGrowingRegion {
public:
    void Add(const QRect& rect)
    {
        if (Run_.top() == rect.top() && Run_.bottom() == rect.bottom() && rect.left() <= Run_.right() + 1 &&
            rect.right() + 1 >= Run_.left() && !Run_.isEmpty()) {
            Run_.setLeft(std::min(Run_.left(), rect.left()));
            Run_.setRight(std::max(Run_.right(), rect.right()));
            return;
        }
        Settle();
        Run_ = rect;
    }
    bool IsEmpty() const { return Run_.isEmpty() && Region_.isEmpty(); }
    // All of it; it may be changed in place.
    QRegion& Region()
    {
        Settle();
        return Region_;
    }
    QRegion Take()
    {
        Settle();
        QRegion region;
        region.swap(Region_);
        return region;
    }

private:
    void Settle()
    {
        if (!Run_.isEmpty())
            Region_ += Run_;
        Run_ = QRect();
    }

    QRegion Region_;
    QRect Run_;
};

} // namespace Vcl
