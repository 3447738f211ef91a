#pragma once
// A GDI region that owns its handle: the areas the window surface keeps
// track of (what was drawn, what a batch drew) and hands to the window.

#include "vcl/core/Graphics.h"
#include "vcl/win32/system/WindowsApi.h"

namespace Vcl {

class TRegion {
public:
    TRegion();
    explicit TRegion(const RECT& rect);
    ~TRegion();
    TRegion(TRegion&& other) noexcept;
    TRegion& operator=(TRegion&& other) noexcept;
    TRegion(const TRegion&) = delete;
    TRegion& operator=(const TRegion&) = delete;

    HRGN Handle() const { return Region_; }
    bool IsEmpty() const;
    // The rectangle around it; empty for an empty region.
    RECT Box() const;
    // One rectangle and nothing else (or nothing at all).
    bool IsRectangle() const;
    bool Contains(int x, int y) const;

    void Add(const RECT& rect);
    void Add(const TRegion& other);
    void Subtract(const TRegion& other);
    void Intersect(const TRegion& other);
    void Intersect(const RECT& rect);
    void Clear();
    TRegion Copy() const;
    // Every coordinate times `to` over `from`: whole numbers stay whole when
    // the region lies on a grid of `from`.
    TRegion Rescaled(int from, int to) const;

private:
    void Combine(HRGN other, int mode);

    HRGN Region_;
};

RECT ToRect(const TRect& rect, int scale = 1);

} // namespace Vcl
