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

// Where a word move goes, as every line edit of the desktop moves: words end
// at spaces and at ASCII punctuation, a run of punctuation is a word of its
// own, and the spaces after a word go with it. So from the start of
// "can't stop" the next word starts at the apostrophe, and from the start of
// "foo.bar baz" at the dot. These are plain scans, however long the word: a
// field with no space in a mebibyte walks it once, as its layout would.
qsizetype NextWordStart(const QString& text, qsizetype position);
qsizetype PreviousWordStart(const QString& text, qsizetype position);
// The word a double-click at the position selects, as [first, second): from
// the word start before the position to the next word start, without the
// spaces that end it.
std::pair<qsizetype, qsizetype> WordToSelectAt(const QString& text, qsizetype position);

// The word, or the run of spaces or punctuation, at the position, as the
// half-open range [first, second), by the full Unicode word rules that
// assistive technology reads by; at the end of the text the one before it.
std::pair<qsizetype, qsizetype> WordAround(const QString& text, qsizetype position);

} // namespace Vcl
