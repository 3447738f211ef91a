#include "vcl/qt/application/ApplicationIcon.h"

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Vcl {

namespace {

// Most characters naming one colour, and so at most 94 * 94 colours: the
// printable characters XPM uses.
constexpr int MostCharsPerPixel = 2;

// The string literals of an XPM picture's C text, in order: its lines.
std::vector<std::string_view> XpmLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, 2) == "/*") {
            const std::size_t end = text.find("*/", at + 2);
            at = end == std::string_view::npos ? text.size() : end + 2;
        } else if (text[at] == '"') {
            const std::size_t end = text.find('"', at + 1);
            if (end == std::string_view::npos)
                return {};
            lines.push_back(text.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            ++at;
        }
    }
    return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The next word of a line, blanks before it skipped; empty at the end.
std::string_view NextWord(std::string_view& line)
{
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    std::size_t end = start;
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    const std::string_view word = line.substr(start, end - start);
    line.remove_prefix(end);
    return word;
}

bool ReadPositive(std::string_view word, int& value)
{
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() && value >= 1;
}

// A colour as "c #RRGGBB" or "c None" among a colour line's keys (XPM also
// names colours for monochrome and grey displays, which are skipped).
bool ReadColour(std::string_view keys, QRgb& colour)
{
    for (std::string_view key = NextWord(keys); !key.empty(); key = NextWord(keys)) {
        const std::string_view value = NextWord(keys);
        if (key != "c")
            continue;
        if (value == "None" || value == "none") {
            colour = 0;
            return true;
        }
        unsigned rgb = 0;
        if (value.size() != 7 || value[0] != '#')
            return false;
        const auto [end, error] = std::from_chars(value.data() + 1, value.data() + 7, rgb, 16);
        if (error != std::errc() || end != value.data() + 7)
            return false;
        colour = 0xFF000000u | rgb;
        return true;
    }
    return false;
}

struct TXpmColour {
    std::uint16_t Key;
    QRgb Colour;
    bool operator<(const TXpmColour& other) const { return Key < other.Key; }
};

std::uint16_t PixelKey(std::string_view chars)
{
    std::uint16_t key = 0;
    for (char c : chars)
        key = static_cast<std::uint16_t>(key << 8 | static_cast<unsigned char>(c));
    return key;
}

} // namespace

// The picture is decoded here rather than by Qt's XPM reader, which trusts the
// header for how many lines there are and how long, and which at start-up
// would bring in the C library's scanf for the header alone.
QImage ReadXpm(std::string_view text)
{
    const std::vector<std::string_view> lines = XpmLines(text);
    if (lines.empty())
        return {};
    std::string_view header = lines.front();
    int values[4] = {};
    for (int& value : values)
        if (!ReadPositive(NextWord(header), value))
            return {};
    const auto [width, height, colours, charsPerPixel] = values;
    if (width > MostIconSide || height > MostIconSide || charsPerPixel > MostCharsPerPixel ||
        colours > width * height || static_cast<std::size_t>(1 + colours + height) > lines.size())
        return {};

    std::vector<TXpmColour> table;
    table.reserve(static_cast<std::size_t>(colours));
    for (int i = 1; i <= colours; ++i) {
        const std::string_view line = lines[static_cast<std::size_t>(i)];
        const auto cpp = static_cast<std::size_t>(charsPerPixel);
        QRgb colour = 0;
        if (line.size() <= cpp || !ReadColour(line.substr(cpp), colour))
            return {};
        table.push_back({PixelKey(line.substr(0, cpp)), colour});
    }
    std::stable_sort(table.begin(), table.end());

    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const std::string_view row = lines[static_cast<std::size_t>(1 + colours + y)];
        if (row.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(charsPerPixel))
            return {};
        auto* pixels = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const TXpmColour wanted{PixelKey(row.substr(static_cast<std::size_t>(x * charsPerPixel),
                                                        static_cast<std::size_t>(charsPerPixel))),
                                    0};
            const auto found = std::lower_bound(table.begin(), table.end(), wanted);
            if (found == table.end() || found->Key != wanted.Key)
                return {};
            pixels[x] = found->Colour;
        }
    }
    return picture;
}

void SetApplicationIcon()
{
    // Straight from the resource, without a file device's buffering and copy.
    const QResource resource(QStringLiteral(":/MAINICON"));
    const QByteArray text = resource.uncompressedData();
    if (text.isNull())
        return;
    QImage icon = ReadXpm(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (!icon.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(std::move(icon))));
}

} // namespace Vcl
