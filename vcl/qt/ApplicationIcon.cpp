#include "ApplicationIcon.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <vector>

namespace Vcl {

namespace {

// Most characters naming one colour, and so at most 94 * 94 colours: the
// printable characters XPM uses.
constexpr int MostCharsPerPixel = 2;

// The string literals of an XPM picture's C text, in order: its lines.
std::vector<QByteArray> XpmLines(const QByteArray& text)
{
    std::vector<QByteArray> lines;
    for (qsizetype at = 0; at < text.size();) {
        if (text.mid(at, 2) == "/*") {
            const qsizetype end = text.indexOf("*/", at + 2);
            at = end < 0 ? text.size() : end + 2;
        } else if (text[at] == '"') {
            const qsizetype end = text.indexOf('"', at + 1);
            if (end < 0)
                return {};
            lines.push_back(text.mid(at + 1, end - at - 1));
            at = end + 1;
        } else {
            ++at;
        }
    }
    return lines;
}

// Qt reads an XPM picture held as lines by trusting its header: as many lines,
// each as long, as it says. So they are checked first: a header of four
// numbers within bounds, a colour line for each colour and a pixel line of
// exactly the width for each row.
bool WellFormed(const std::vector<QByteArray>& lines)
{
    if (lines.empty())
        return false;
    const QList<QByteArray> header = lines.front().simplified().split(' ');
    if (header.size() < 4)
        return false;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = header[i].toInt(&ok);
        if (!ok || values[i] < 1)
            return false;
    }
    const auto [width, height, colours, charsPerPixel] = values;
    if (width > MostIconSide || height > MostIconSide || charsPerPixel > MostCharsPerPixel ||
        colours > width * height || static_cast<std::size_t>(1 + colours + height) > lines.size())
        return false;
    for (int i = 1; i <= colours; ++i)
        if (lines[i].size() <= charsPerPixel)
            return false;
    for (int row = 0; row < height; ++row)
        if (lines[1 + colours + row].size() != qsizetype(width) * charsPerPixel)
            return false;
    return true;
}

} // namespace

// An XPM picture is read from its lines by Qt itself, with no image library,
// no plugin and no look-up of what kind of file it is: at start-up that is
// most of what showing an icon would otherwise cost.
QImage ReadXpm(const QByteArray& text)
{
    const std::vector<QByteArray> lines = XpmLines(text);
    if (!WellFormed(lines))
        return {};
    std::vector<const char*> picture;
    for (const QByteArray& line : lines)
        picture.push_back(line.constData());
    return QImage(picture.data());
}

void SetApplicationIcon()
{
    QFile resource(QStringLiteral(":/MAINICON"));
    if (!resource.open(QIODevice::ReadOnly))
        return;
    QImage icon = ReadXpm(resource.readAll());
    if (!icon.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(std::move(icon))));
}

} // namespace Vcl
