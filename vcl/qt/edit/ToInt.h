#pragma once
// Qt's text offsets are qsizetype, while the views and interfaces that take
// them (a glyph's index in a laid-out line, assistive technology's offsets)
// are int; a text past INT_MAX characters is clamped rather than wrapped.

#include <QtGlobal>

#include <algorithm>
#include <climits>

namespace Vcl {

inline int ToInt(qsizetype value) { return static_cast<int>(std::clamp<qsizetype>(value, INT_MIN, INT_MAX)); }

} // namespace Vcl
