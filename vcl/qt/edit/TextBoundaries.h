#pragma once
// Where carets and words begin and end in a text of any length. Each answer
// looks only at a short stretch around the position, so that it costs the
// same in a mebibyte as in a word.

#include <QString>

#include <utility>

namespace Vcl {

// How far around a position the answers look: a character cluster or a word
// longer than this is cut at this length.
constexpr qsizetype MostBoundaryLookaround = 256;

// The position itself, or the one before it when it falls between the two
// halves of a surrogate pair.
qsizetype AlignToCharacter(const QString& text, qsizetype position);

// The next and the previous caret position: a letter with its combining marks,
// or an emoji with its modifiers, is one step.
qsizetype NextCaretPosition(const QString& text, qsizetype position);
qsizetype PreviousCaretPosition(const QString& text, qsizetype position);

// The start of the next word after the position, or the end of the text; the
// start of the word the position is in or follows, or the start of the text.
qsizetype NextWordStart(const QString& text, qsizetype position);
qsizetype PreviousWordStart(const QString& text, qsizetype position);

// The word, or the run of spaces or punctuation, at the position, as the
// half-open range [first, second); at the end of the text the one before it.
std::pair<qsizetype, qsizetype> WordAround(const QString& text, qsizetype position);

} // namespace Vcl
