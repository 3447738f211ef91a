/*
 * Wraps a GDI region handle that is made with the object, changed in place by the set operations
 * and deleted with it. Unions, differences and intersections go through one combining step that
 * throws when GDI fails; rectangles are turned into temporary regions for it. Right and bottom
 * edges lie outside the area, as GDI has it. Copies are made only on request, while a move hands
 * the handle over.
 */
#include "vcl/win32/surface/Region.h"

#include "vcl/core/SysUtils.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Vcl {

namespace {

// The callers' destructors rely on a handle made here; an empty rectangle gives a valid, empty
// region.
HRGN NewRegion(const RECT& rect)
{
    const HRGN region = CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
    if (!region)
        throw Exception("the window system has no room for another region");
    return region;
}

} // namespace

TRegion::TRegion() : Region_(NewRegion(RECT{})) {}
TRegion::TRegion(const RECT& rect) : Region_(NewRegion(rect)) {}

TRegion::~TRegion()
{
    if (Region_)
        DeleteObject(Region_);
}

// The source is left with a null handle, fit only to be destroyed or assigned to.
TRegion::TRegion(TRegion&& other) noexcept : Region_(std::exchange(other.Region_, nullptr)) {}

TRegion& TRegion::operator=(TRegion&& other) noexcept
{
    if (this != &other) {
        if (Region_)
            DeleteObject(Region_);
        Region_ = std::exchange(other.Region_, nullptr);
    }
    return *this;
}

bool TRegion::IsEmpty() const
{
    RECT box;
    return GetRgnBox(Region_, &box) == NULLREGION;
}

RECT TRegion::Box() const
{
    RECT box{};
    if (GetRgnBox(Region_, &box) == NULLREGION)
        return RECT{};
    return box;
}

bool TRegion::IsRectangle() const
{
    RECT box;
    // An empty region is reported as NULLREGION and so passes as well.
    return GetRgnBox(Region_, &box) != COMPLEXREGION;
}

bool TRegion::Contains(int x, int y) const { return PtInRegion(Region_, x, y) != FALSE; }

void TRegion::Combine(HRGN other, int mode)
{
    // GDI allows the target to be one of the sources, so the handle stays the same.
    if (CombineRgn(Region_, Region_, other, mode) == ERROR)
        throw Exception("the window system has no room for a larger region");
}

void TRegion::Add(const RECT& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // The common case of adding a rectangle beside an empty region.
    if (IsEmpty()) {
        // Resets the existing handle, which saves making a second region and combining the two.
        SetRectRgn(Region_, rect.left, rect.top, rect.right, rect.bottom);
        return;
    }
    const TRegion added(rect);
    Combine(added.Region_, RGN_OR);
}

void TRegion::Add(const TRegion& other) { Combine(other.Region_, RGN_OR); }
void TRegion::Subtract(const TRegion& other) { Combine(other.Region_, RGN_DIFF); }
void TRegion::Intersect(const TRegion& other) { Combine(other.Region_, RGN_AND); }

void TRegion::Intersect(const RECT& rect)
{
    // An empty `rect` leaves nothing of the region.
    const TRegion bounds(rect);
    Combine(bounds.Region_, RGN_AND);
}

void TRegion::Clear() { SetRectRgn(Region_, 0, 0, 0, 0); }

TRegion TRegion::Copy() const
{
    TRegion copy;
    // CombineRgn needs a target that exists already, hence the empty region made first.
    if (CombineRgn(copy.Region_, Region_, nullptr, RGN_COPY) == ERROR)
        throw Exception("the window system has no room for another region");
    return copy;
}

TRegion TRegion::Rescaled(int from, int to) const
{
    // The first call only asks for the size in bytes; the second fills the buffer. If either gives
    // zero, the result is an empty region.
    const DWORD size = GetRegionData(Region_, 0, nullptr);
    std::vector<std::uint8_t> bytes(size);
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    if (size == 0 || GetRegionData(Region_, size, data) == 0)
        return TRegion();
    auto* rects = reinterpret_cast<RECT*>(data->Buffer);
    // `from` must not be zero. The product is taken in 64 bits and the quotient cut towards zero:
    // from 2 to 3, an edge at 10 moves to 15, but one at 5 to 7.
    const auto scale = [&](LONG& value) { value = static_cast<LONG>(std::int64_t(value) * to / from); };
    TRegion result;
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        RECT rect = rects[i];
        scale(rect.left);
        scale(rect.top);
        scale(rect.right);
        scale(rect.bottom);
        // Shrinking can close a rectangle up: from 4 to 1, edges 1 and 3 both become 0, and Add
        // drops it.
        result.Add(rect);
    }
    return result;
}

RECT ToRect(const TRect& rect, int scale)
{
    // Edges are multiplied, not sizes: at scale 2, columns 1 to 4 become 2 to 8, six pixels for
    // three.
    return RECT{rect.Left * scale, rect.Top * scale, rect.Right * scale, rect.Bottom * scale};
}

} // namespace Vcl
