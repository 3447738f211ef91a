#include "vcl/qt/edit/TextBoundaries.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace Vcl {

namespace {

// The stretch of text from `first` to `last`, widened so that neither end
// splits a surrogate pair, with a boundary finder over it.
class TStretch {
public:
    TStretch(QTextBoundaryFinder::BoundaryType type, const QString& text, qsizetype first, qsizetype last)
        : First_(AlignToCharacter(text, std::clamp<qsizetype>(first, 0, text.size()))),
          Last_(std::max(First_, AlignToCharacter(text, std::clamp<qsizetype>(last, 0, text.size())))),
          Finder_(type, QStringView(text).sliced(First_, Last_ - First_))
    {
    }

    qsizetype First() const { return First_; }
    qsizetype Last() const { return Last_; }
    QTextBoundaryFinder& Finder() { return Finder_; }
    // A position of the text as one of the stretch, and back.
    qsizetype Local(qsizetype position) const { return std::clamp(position, First_, Last_) - First_; }
    qsizetype Whole(qsizetype local) const { return First_ + local; }

private:
    qsizetype First_;
    qsizetype Last_;
    QTextBoundaryFinder Finder_;
};

bool StartsWord(const QTextBoundaryFinder& finder)
{
    return finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem);
}

} // namespace

qsizetype AlignToCharacter(const QString& text, qsizetype position)
{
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
    if (position >= text.size())
        return text.size();
    TStretch stretch(QTextBoundaryFinder::Word, text, position, position + MostBoundaryLookaround);
    QTextBoundaryFinder& finder = stretch.Finder();
    finder.setPosition(stretch.Local(position));
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary())
        if (StartsWord(finder))
            return stretch.Whole(next);
    return stretch.Last();
}

qsizetype PreviousWordStart(const QString& text, qsizetype position)
{
    if (position <= 0)
        return 0;
    TStretch stretch(QTextBoundaryFinder::Word, text, position - MostBoundaryLookaround, position);
    QTextBoundaryFinder& finder = stretch.Finder();
    finder.setPosition(stretch.Local(position));
    for (qsizetype previous = finder.toPreviousBoundary(); previous >= 0; previous = finder.toPreviousBoundary())
        if (StartsWord(finder))
            return stretch.Whole(previous);
    return stretch.First();
}

std::pair<qsizetype, qsizetype> WordAround(const QString& text, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, text.size());
    TStretch stretch(QTextBoundaryFinder::Word, text, position - MostBoundaryLookaround / 2,
                     position + MostBoundaryLookaround / 2);
    QTextBoundaryFinder& finder = stretch.Finder();
    qsizetype local = stretch.Local(position);
    if (local > 0 && local == stretch.Last() - stretch.First())
        --local;
    finder.setPosition(local);
    qsizetype first = finder.isAtBoundary() ? local : finder.toPreviousBoundary();
    finder.setPosition(local);
    qsizetype last = finder.toNextBoundary();
    if (first < 0)
        first = 0;
    if (last < 0)
        last = stretch.Last() - stretch.First();
    return {stretch.Whole(first), stretch.Whole(last)};
}

} // namespace Vcl
