/*
 * Finds caret and word boundaries in two ways. The caret steps and WordAround cut a TStretch out
 * of the text, ask Qt's boundary finder in offsets local to that stretch, and turn the answer back
 * with Whole. The word moves instead scan the text itself unit by unit, and WordToSelectAt
 * combines the two of them. Both ways go through Shown, so a line break counts as a space in
 * either. Nothing is kept between calls.
 */
#include "vcl/qt/edit/TextBoundaries.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace Vcl {

namespace {

// What a field shows for a character: controls and line breaks as spaces, so
// that a caret step over them is what it is over what is drawn.
QChar Shown(QChar c)
{
    if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
        c == QChar::ObjectReplacementCharacter)
        return u' ';
    return c;
}

bool IsWordSpace(QChar c) { return Shown(c).isSpace(); }

// The underscore is not in the list, so "foo_bar" is one word to the scans.
bool IsWordPunctuation(QChar c)
{
    switch (c.unicode()) {
    case '.':
    case ',':
    case '?':
    case '!':
    case '@':
    case '#':
    case '$':
    case ':':
    case ';':
    case '-':
    case '<':
    case '>':
    case '[':
    case ']':
    case '(':
    case ')':
    case '{':
    case '}':
    case '=':
    case '/':
    case '+':
    case '%':
    case '&':
    case '^':
    case '*':
    case '\'':
    case '"':
    case '`':
    case '~':
    case '|':
    case '\\': return true;
    default: return false;
    }
}

// The stretch of text from `first` to `last`, widened so that neither end
// splits a surrogate pair, with a boundary finder over it.
class TStretch {
public:
    TStretch(QTextBoundaryFinder::BoundaryType type, const QString& text, qsizetype first, qsizetype last)
        : First_(AlignToCharacter(text, std::clamp<qsizetype>(first, 0, text.size()))),
          Last_(std::max(First_, AlignToCharacter(text, std::clamp<qsizetype>(last, 0, text.size())))),
          Shown_(ShownStretch(text, First_, Last_)),
          Finder_(type, Shown_)
    {
    }

    qsizetype First() const { return First_; }
    qsizetype Last() const { return Last_; }
    QTextBoundaryFinder& Finder() { return Finder_; }
    // A position of the text as one of the stretch, and back.
    qsizetype Local(qsizetype position) const { return std::clamp(position, First_, Last_) - First_; }
    qsizetype Whole(qsizetype local) const { return First_ + local; }

private:
    static QString ShownStretch(const QString& text, qsizetype first, qsizetype last)
    {
        // One unit replaces one unit, so offsets in the copy stay those of the text less First_.
        // CR LF becomes two spaces, hence two caret steps, where the finder would keep it as one
        // cluster.
        QString shown = text.sliced(first, last - first);
        for (QChar& c : shown)
            c = Shown(c);
        return shown;
    }

    // The order of these members matters: each is initialised from those declared before it.
    qsizetype First_;
    qsizetype Last_;
    QString Shown_;
    QTextBoundaryFinder Finder_;
};

} // namespace

qsizetype AlignToCharacter(const QString& text, qsizetype position)
{
    // Both halves are checked, so a lone low surrogate keeps its position; the range test comes
    // first because at() needs a valid index.
    if (position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
        text.at(position - 1).isHighSurrogate())
        return position - 1;
    return position;
}

qsizetype NextCaretPosition(const QString& text, qsizetype position)
{
    if (position >= text.size())
        return text.size();
    TStretch stretch(QTextBoundaryFinder::Grapheme, text, position, position + MostBoundaryLookaround);
    QTextBoundaryFinder& finder = stretch.Finder();
    finder.setPosition(stretch.Local(position));
    const qsizetype next = finder.toNextBoundary();
    // The finder gives -1 when it has no further boundary; the end of the stretch then serves, so
    // the caret still advances.
    return next > 0 ? stretch.Whole(next) : stretch.Last();
}

qsizetype PreviousCaretPosition(const QString& text, qsizetype position)
{
    if (position <= 0)
        return 0;
    TStretch stretch(QTextBoundaryFinder::Grapheme, text, position - MostBoundaryLookaround, position);
    QTextBoundaryFinder& finder = stretch.Finder();
    finder.setPosition(stretch.Local(position));
    const qsizetype previous = finder.toPreviousBoundary();
    return previous >= 0 ? stretch.Whole(previous) : stretch.First();
}

qsizetype NextWordStart(const QString& text, qsizetype position)
{
    const qsizetype size = text.size();
    qsizetype at = std::clamp<qsizetype>(position, 0, size);
    if (at < size && IsWordPunctuation(text.at(at))) {
        while (++at < size && IsWordPunctuation(text.at(at))) {
        }
    } else {
        while (at < size && !IsWordSpace(text.at(at)) && !IsWordPunctuation(text.at(at)))
            ++at;
    }
    // From 4 in "foo.bar baz" the scan above stops at 7, and this takes it to 8. Started on a
    // space, only this loop moves.
    while (at < size && IsWordSpace(text.at(at)))
        ++at;
    return at;
}

qsizetype PreviousWordStart(const QString& text, qsizetype position)
{
    qsizetype at = std::clamp<qsizetype>(position, 0, text.size());
    // Spaces go first here, the reverse of NextWordStart: from 8 in "foo.bar baz" to 7, then over
    // "bar" to 4.
    while (at > 0 && IsWordSpace(text.at(at - 1)))
        --at;
    if (at > 0 && IsWordPunctuation(text.at(at - 1))) {
        while (--at > 0 && IsWordPunctuation(text.at(at - 1))) {
        }
    } else {
        while (at > 0 && !IsWordSpace(text.at(at - 1)) && !IsWordPunctuation(text.at(at - 1)))
            --at;
    }
    return at;
}

std::pair<qsizetype, qsizetype> WordToSelectAt(const QString& text, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    // One past the position, so that at a word's first letter this word is found, not the one
    // before: in "foo bar", 4 gives 4 rather than 0.
    const qsizetype first = PreviousWordStart(text, std::min(position + 1, text.size()));
    qsizetype last = NextWordStart(text, first);
    // Trimming stops at the position, so the range never ends before the place clicked.
    while (last > position && text.at(last - 1).isSpace())
        --last;
    return {first, last};
}

std::pair<qsizetype, qsizetype> WordAround(const QString& text, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    TStretch stretch(QTextBoundaryFinder::Word, text, position - MostBoundaryLookaround / 2,
                     position + MostBoundaryLookaround / 2);
    QTextBoundaryFinder& finder = stretch.Finder();
    qsizetype local = stretch.Local(position);
    // At the end of the text nothing follows, so the last unit is looked at instead: in "foo bar",
    // 7 becomes 6 and the answer is 4 to 7.
    if (local > 0 && local == stretch.Last() - stretch.First())
        --local;
    finder.setPosition(local);
    qsizetype first = finder.isAtBoundary() ? local : finder.toPreviousBoundary();
    // Looking backwards may have moved the finder, so it is put back before looking forwards.
    finder.setPosition(local);
    qsizetype last = finder.toNextBoundary();
    if (first < 0)
        first = 0;
    if (last < 0)
        last = stretch.Last() - stretch.First();
    return {stretch.Whole(first), stretch.Whole(last)};
}

} // namespace Vcl
