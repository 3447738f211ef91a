#include "vcl/qt/QtBridge.h"

#include "vcl/core/Colors.h"

#include <QStringDecoder>
#include <QWidget>

#include <array>
#include <string_view>

namespace Vcl {

QString ToQString(std::string_view utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

namespace {

struct TSystemColor {
    TColor Color;
    QPalette::ColorRole Role;
};

constexpr std::array<TSystemColor, 4> SystemColors{{
    {clBtnFace, QPalette::Button},
    {clWindowText, QPalette::WindowText},
    {clWindow, QPalette::Base},
    {clBtnText, QPalette::ButtonText},
}};

// Faces a layout names, by what they look like here.
struct TFaceAlias {
    std::string_view Name;
    const char* Family;
    QFont::StyleHint Hint;
};

constexpr std::array<TFaceAlias, 2> FaceAliases{{
    {"MS Sans Serif", "Sans Serif", QFont::SansSerif},
    {"MS Serif", "Serif", QFont::Serif},
}};

constexpr std::array<QPalette::ColorRole, 3> TextRoles{QPalette::WindowText, QPalette::Text, QPalette::ButtonText};

} // namespace

QColor ToQColor(TColor color, const QPalette& palette)
{
    if ((color & clSystemColor) == 0)
        return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
    for (const TSystemColor& system : SystemColors)
        if (system.Color == color)
            return palette.color(QPalette::Active, system.Role);
    // A system colour this layer has no role for: the text colour keeps it visible.
    return palette.color(QPalette::Active, QPalette::WindowText);
}

QFont ToQFont(const TFont& font)
{
    QFont result;
    bool aliased = false;
    for (const TFaceAlias& alias : FaceAliases)
        if (alias.Name == font.Name()) {
            result.setFamily(QString::fromLatin1(alias.Family));
            result.setStyleHint(alias.Hint);
            aliased = true;
        }
    if (!aliased)
        result.setFamily(ToQString(font.Name()));
    // The cell height of a positive Height includes the leading, which only the
    // font itself knows; its pixel size is the nearest the window system offers.
    if (font.Height() < 0)
        result.setPixelSize(-font.Height());
    else if (font.Height() > 0)
        result.setPixelSize(font.Height());
    result.setBold((font.Style() & fsBold) != 0);
    result.setItalic((font.Style() & fsItalic) != 0);
    result.setUnderline((font.Style() & fsUnderline) != 0);
    result.setStrikeOut((font.Style() & fsStrikeOut) != 0);
    return result;
}

void ApplyFont(QWidget& widget, const TFont& font)
{
    widget.setFont(ToQFont(font));
    QPalette palette = widget.palette();
    const QColor color = ToQColor(font.Color(), palette);
    for (QPalette::ColorRole role : TextRoles)
        palette.setColor(role, color);
    widget.setPalette(palette);
}

void InheritFont(QWidget& widget)
{
    widget.setFont(QFont());
    widget.setPalette(QPalette());
}

} // namespace Vcl
