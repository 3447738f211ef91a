#pragma once
// The layer's colours and fonts as the window system's. Only the layer's own
// sources include this.

#include "vcl/core/Fonts.h"
#include "vcl/core/Graphics.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <string_view>

class QWidget;

namespace Vcl {

// The layer's 8-bit texts are UTF-8. Unlike QString::fromStdString this keeps
// a byte order mark at the very start as the character it is, so a text set
// and read back is the same text.
QString ToQString(std::string_view utf8);

// System colours come from the palette, so they follow the desktop's theme.
QColor ToQColor(TColor color, const QPalette& palette);
QFont ToQFont(const TFont& font);

// The font and its colour on the widget, for the text roles it draws with.
void ApplyFont(QWidget& widget, const TFont& font);
// Back to what the widget inherits from its parent.
void InheritFont(QWidget& widget);

} // namespace Vcl
