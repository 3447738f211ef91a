// What a field shows: the stretch of its text that fits, laid out on its own,
// the caret and the selection in it, and the frame around them. Only that
// stretch is ever laid out, whatever the length of the text.

#include "vcl/qt/edit/EditWidget.h"

#include "vcl/qt/edit/TextBoundaries.h"
#include "vcl/qt/edit/ToInt.h"

#include <QGlyphRun>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Vcl {

namespace {

// Room Qt's own line edit leaves between its frame and its text.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;

// How far from the view's start the text is laid out to learn exactly where
// a character lies on the whole text's line. Further away that is estimated
// from the average width of the characters around it: what is shown stays
// exact to the pixel next to it, but may stand a fraction of a pixel from
// where Qt's line edit, laying out every character, would put it.
constexpr qsizetype MostMeasuredCharacters = 4 * TEditWidget::MostShownCharacters;

// Controls and line breaks show as spaces, one for one, so that positions in
// what is shown are positions in the text and the field stays one line. A
// tab too: its width would depend on where the shown stretch begins.
QString Displayed(QStringView text)
{
    QString shown = text.toString();
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == QChar::ObjectReplacementCharacter)
            c = u' ';
    return shown;
}

// Qt's qRound, which Qt's line edit places its caret and its scroll by.
qreal RoundX(qreal x) { return std::floor(x + 0.5); }

// How much longer the next stretch tried is than one that fell short: twice
// as long where it showed some width, so that no more than twice what is
// needed is laid out; eight times where it showed none at all (zero-width
// marks), which says nothing of how much more is needed, and where doubling
// to the cap would lay out twice the cap on the way.
qsizetype Longer(qsizetype want, qreal widthShown) { return widthShown > 0 ? 2 * want : 8 * want; }

// Layouts measure in 64ths of a pixel; an estimate is kept on the same grid
// so that adding measured widths to it stays exact.
qreal OnFixedGrid(qreal x) { return std::round(x * 64) / 64; }

// One line of `text` in the widget's font, left to right whatever it begins
// with (a digits field that starts with a Hebrew letter keeps its digits where
// they were typed), a composition at `preeditAt` unless that is negative.
std::unique_ptr<QTextLayout> LayOutLine(const QWidget& widget, QStringView text, int preeditAt, const QString& preedit,
                                        const QList<QTextLayout::FormatRange>& formats)
{
    auto layout = std::make_unique<QTextLayout>(Displayed(text), widget.font());
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (preeditAt >= 0) {
        layout->setPreeditArea(preeditAt, preedit);
        QList<QTextLayout::FormatRange> shifted = formats;
        for (QTextLayout::FormatRange& range : shifted)
            range.start += preeditAt;
        layout->setFormats(shifted);
    }
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

} // namespace

void TEditWidget::InitFrameOption(QStyleOptionFrame& option) const
{
    option.initFrom(this);
    option.rect = contentsRect();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
}

QRect TEditWidget::TextRect() const
{
    QStyleOptionFrame panel;
    InitFrameOption(panel);
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .adjusted(HorizontalMargin, 0, -HorizontalMargin, 0);
}

// Where the shown stretch is drawn from. Its baseline stays where the font's
// own would be whatever fallback fonts the stretch takes, as Qt's line edit
// keeps it.
QPointF TEditWidget::TextOrigin() const
{
    const QRect text = TextRect();
    const QFontMetrics metrics = fontMetrics();
    const int top = text.top() + (text.height() - metrics.height() + 1) / 2;
    const qreal ascent = RoundX(Shown().Layout->lineAt(0).ascent());
    return QPointF(text.left() - ScrollX_ + ViewStartX_, top - (ascent - metrics.ascent()));
}

int TEditWidget::CaretWidth() const
{
    return std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
}

qsizetype TEditWidget::CharactersForWidth(qreal width) const
{
    const int average = std::max(1, fontMetrics().averageCharWidth());
    return std::clamp<qsizetype>(static_cast<qsizetype>(width / average) * 2 + 16, 16, MostShownCharacters);
}

std::unique_ptr<QTextLayout> TEditWidget::LayOut(qsizetype start, qsizetype length, bool withPreedit) const
{
    const qsizetype caret = CursorPosition();
    const bool composing = withPreedit && !Preedit_.isEmpty() && caret >= start && caret <= start + length;
    return LayOutLine(*this, QStringView(Text()).sliced(start, length), composing ? ToInt(caret - start) : -1, Preedit_,
                      PreeditFormats_);
}

int TEditWidget::LayoutIndex(qsizetype start, qsizetype length, qsizetype position, bool caretInComposition) const
{
    int index = ToInt(position - start);
    const qsizetype caret = CursorPosition();
    if (!Preedit_.isEmpty() && caret >= start && caret <= start + length) {
        if (position > caret)
            index += ToInt(Preedit_.size());
        else if (position == caret && caretInComposition)
            index += PreeditCursor_;
    }
    return index;
}

qsizetype TEditWidget::ClusterStart(qsizetype position) const
{
    const QString& text = Text();
    if (position <= 0)
        return 0;
    if (position >= text.size())
        return text.size();
    return std::min(position, PreviousCaretPosition(text, NextCaretPosition(text, position)));
}

qreal TEditWidget::LeadWidth() const { return HorizontalMargin + fontMetrics().averageCharWidth(); }

// From the view's start, as many characters as fill two fields' widths, found
// by doubling a first guess from the font's average width. That reaches past
// the field's right edge wherever the view's start is kept (FollowScroll), and
// it does not depend on the scroll: where right-to-left text goes depends on
// how much of it is laid out, so the stretch changes only with its start.
const TEditWidget::TShown& TEditWidget::Shown() const
{
    if (ShownValid_)
        return Shown_;
    const qreal width = 2 * (TextRect().width() + LeadWidth()) + LeadWidth();
    const qsizetype available = Text().size() - ViewStart_;
    for (qsizetype want = CharactersForWidth(width);;) {
        qsizetype length = std::min(available, std::min(want, MostShownCharacters));
        length = AlignToCharacter(Text(), ViewStart_ + length) - ViewStart_;
        if (length == 0 && available > 0)
            length = std::min<qsizetype>(available, 2);
        Shown_.Start = ViewStart_;
        Shown_.Length = length;
        Shown_.Layout = LayOut(ViewStart_, length, true);
        const qreal shownWidth = Shown_.Layout->lineAt(0).naturalTextWidth();
        if (length >= available || length >= MostShownCharacters || shownWidth > width)
            break;
        want = Longer(want, shownWidth);
    }
    ShownValid_ = true;
    return Shown_;
}

void TEditWidget::Relayout()
{
    ShownValid_ = false;
    Shown_.Layout.reset();
}

qreal TEditWidget::AverageShownWidth() const
{
    const TShown& shown = Shown();
    if (shown.Length == 0)
        return fontMetrics().averageCharWidth();
    return shown.Layout->lineAt(0).cursorToX(
               LayoutIndex(shown.Start, shown.Length, shown.Start + shown.Length, false)) /
           static_cast<qreal>(shown.Length);
}

// A stretch from a character whose place is known that holds the point x of
// the text's line: forward from the view's start, or backward from it.
TEditWidget::TPlaced TEditWidget::PlacedAround(qreal x) const
{
    const QString& text = Text();
    if (x >= ViewStartX_) {
        const qsizetype available = text.size() - ViewStart_;
        for (qsizetype want = CharactersForWidth(x - ViewStartX_ + LeadWidth());;) {
            const qsizetype length =
                AlignToCharacter(text, ViewStart_ + std::min({available, want, MostMeasuredCharacters})) - ViewStart_;
            std::unique_ptr<QTextLayout> layout = LayOut(ViewStart_, length, true);
            const qreal width = layout->lineAt(0).naturalTextWidth();
            if (length >= available || want >= MostMeasuredCharacters || width > x - ViewStartX_)
                return {ViewStart_, ViewStartX_, std::move(layout)};
            want = Longer(want, width);
        }
    }
    for (qsizetype want = CharactersForWidth(ViewStartX_ - x + LeadWidth());;) {
        const qsizetype start =
            ClusterStart(std::max<qsizetype>(0, ViewStart_ - std::min(want, MostMeasuredCharacters)));
        const qsizetype length = ViewStart_ - start;
        std::unique_ptr<QTextLayout> layout = LayOut(start, length, true);
        const qreal width = layout->lineAt(0).cursorToX(LayoutIndex(start, length, ViewStart_, false));
        if (start == 0 || want >= MostMeasuredCharacters || width >= ViewStartX_ - x)
            return {start, ViewStartX_ - width, std::move(layout)};
        want = Longer(want, width);
    }
}

qreal TEditWidget::XOf(qsizetype position, bool caretInComposition) const
{
    const TShown& shown = Shown();
    if (position >= shown.Start && position <= shown.Start + shown.Length)
        return ViewStartX_ +
               shown.Layout->lineAt(0).cursorToX(LayoutIndex(shown.Start, shown.Length, position, caretInComposition));
    if (position > ViewStart_ && position - ViewStart_ <= MostMeasuredCharacters) {
        const qsizetype length = position - ViewStart_;
        const std::unique_ptr<QTextLayout> layout = LayOut(ViewStart_, length, true);
        return ViewStartX_ + layout->lineAt(0).cursorToX(LayoutIndex(ViewStart_, length, position, caretInComposition));
    }
    if (position < ViewStart_ && ViewStart_ - position <= MostMeasuredCharacters) {
        const qsizetype start = ClusterStart(position);
        const qsizetype length = ViewStart_ - start;
        const std::unique_ptr<QTextLayout> layout = LayOut(start, length, true);
        const QTextLine line = layout->lineAt(0);
        return ViewStartX_ - line.cursorToX(LayoutIndex(start, length, ViewStart_, false)) +
               line.cursorToX(LayoutIndex(start, length, position, caretInComposition));
    }
    return ViewStartX_ + OnFixedGrid(static_cast<qreal>(position - ViewStart_) * AverageShownWidth());
}

void TEditWidget::SetViewStart(qsizetype start, qreal x)
{
    // The text's line begins at 0: a start that was estimated is put right,
    // and the view with it.
    if (start == 0 && x != 0)
        ScrollX_ = std::max<qreal>(0, RoundX(ScrollX_ - x));
    if (start != ViewStart_ || x != ViewStartX_) {
        ViewStart_ = start;
        ViewStartX_ = start == 0 ? 0 : x;
        Relayout();
    }
}

// To a caret too far from the view's start to measure the text between:
// the view starts anew a field's width before it, and where that lies is
// estimated from the average width of what it shows.
void TEditWidget::JumpTo(qsizetype position)
{
    const qreal needed = TextRect().width() + 2 * LeadWidth();
    qsizetype start = 0;
    qreal width = 0;
    for (qsizetype want = CharactersForWidth(needed);; want *= 2) {
        start = ClusterStart(std::max<qsizetype>(0, position - std::min(want, MostShownCharacters)));
        const std::unique_ptr<QTextLayout> layout = LayOut(start, position - start, false);
        width = layout->lineAt(0).cursorToX(ToInt(position - start));
        if (start == 0 || want >= MostShownCharacters || width >= needed)
            break;
    }
    const qreal average = position > start ? width / static_cast<qreal>(position - start) : AverageShownWidth();
    SetViewStart(start, ViewStartX_ + OnFixedGrid(static_cast<qreal>(start - ViewStart_) * average));
}

// The stretch laid out starts a little left of the field's left edge, so
// that a glyph reaching into the margin there is drawn; and not so far left
// that it lays out more than a field's width that nobody sees.
void TEditWidget::FollowScroll()
{
    const qreal target = ScrollX_ - LeadWidth();
    const qreal slack = TextRect().width();
    if ((ViewStartX_ <= target || ViewStart_ == 0) && ViewStartX_ >= target - slack)
        return;
    const TPlaced placed = PlacedAround(target);
    const qsizetype length = Text().size() - placed.Start;
    const QTextLine line = placed.Layout->lineAt(0);
    int index = line.xToCursor(target - placed.X, QTextLine::CursorOnCharacter);
    const int caret = ToInt(CursorPosition() - placed.Start);
    if (!Preedit_.isEmpty() && index > caret)
        index = std::max(caret, index - ToInt(Preedit_.size()));
    const qsizetype start = std::max(placed.Start, ClusterStart(placed.Start + index));
    // Never past the caret: in right-to-left text the caret can lie right of
    // characters that follow it, and the stretch shown must hold it.
    const qsizetype caretCluster = ClusterStart(CursorPosition());
    if (start > caretCluster)
        SetViewStart(caretCluster, XOf(caretCluster, false));
    else
        SetViewStart(start, placed.X + line.cursorToX(LayoutIndex(placed.Start, length, start, false)));
}

void TEditWidget::ShowCaret()
{
    const qsizetype caret = CursorPosition();
    if (caret > ViewStart_ + MostMeasuredCharacters || caret < ViewStart_ - MostMeasuredCharacters)
        JumpTo(caret);
    const qreal width = TextRect().width();
    const qreal cix = RoundX(XOf(caret));
    // How wide the whole text is, where that matters: its end lies within
    // the stretch shown, or else right of the field.
    const TShown& shown = Shown();
    std::optional<qreal> used;
    if (shown.Start + shown.Length == Text().size())
        used = RoundX(ViewStartX_ + shown.Layout->lineAt(0).naturalTextWidth()) + 1;
    // Qt's line edit's rules, in its order.
    if (used && *used <= width)
        ScrollX_ = 0;
    else if (cix - ScrollX_ >= width)
        ScrollX_ = cix - width + 1;
    else if (cix - ScrollX_ < 0 && (!used || ScrollX_ < *used))
        ScrollX_ = cix;
    else if (used && *used - ScrollX_ < width)
        ScrollX_ = *used - width + 1;
    else
        ScrollX_ = std::max<qreal>(0, ScrollX_);
    FollowScroll();
}

void TEditWidget::KeepViewStart(const TLineChange& change)
{
    if (change.Cause == TLineCause::NewText) {
        ViewStart_ = 0;
        ViewStartX_ = 0;
        ScrollX_ = 0;
        Relayout();
        return;
    }
    if (change.Start > ViewStart_ || ViewStart_ == 0)
        return;
    // What changed lies before the view's start, or joins the character
    // there: the view starts anew where the change does, whose place on the
    // line did not move, found from the text as it was.
    const qsizetype start = ClusterStart(change.Start);
    const qsizetype before = ViewStart_ - start;
    qreal x = 0;
    if (start == 0) {
        x = 0;
    } else if (before > MostMeasuredCharacters) {
        x = ViewStartX_ - OnFixedGrid(static_cast<qreal>(before) * AverageShownWidth());
    } else {
        const QString& text = Text();
        QString old = text.mid(start, change.Start - start);
        old += QStringView(change.Removed).left(before - old.size());
        if (old.size() < before)
            old += QStringView(text).mid(change.Start + change.Inserted.size(), before - old.size());
        const std::unique_ptr<QTextLayout> layout = LayOutLine(*this, old, -1, QString(), {});
        x = ViewStartX_ - layout->lineAt(0).cursorToX(ToInt(old.size()));
    }
    ViewStart_ = start;
    ViewStartX_ = std::max<qreal>(0, x);
    Relayout();
}

// The text laid out in another font or style: where the view starts is
// measured anew.
void TEditWidget::RemeasureViewStart()
{
    Relayout();
    if (ViewStart_ == 0)
        return;
    if (ViewStart_ > MostMeasuredCharacters) {
        ViewStartX_ = OnFixedGrid(static_cast<qreal>(ViewStart_) * AverageShownWidth());
        return;
    }
    const std::unique_ptr<QTextLayout> layout = LayOut(0, ViewStart_, false);
    ViewStartX_ = layout->lineAt(0).cursorToX(ToInt(ViewStart_));
}

QRect TEditWidget::CursorRect() const
{
    const TShown& shown = Shown();
    const QPointF origin = TextOrigin();
    const int height = fontMetrics().height();
    const qsizetype caret = CursorPosition();
    if (caret < shown.Start || caret > shown.Start + shown.Length)
        return QRect(TextRect().right(), ToInt(origin.y()), CaretWidth(), height);
    const qreal x = shown.Layout->lineAt(0).cursorToX(LayoutIndex(shown.Start, shown.Length, caret, true));
    return QRect(static_cast<int>(std::floor(origin.x() + x)), static_cast<int>(origin.y()), CaretWidth(), height);
}

QRect TEditWidget::CaretBox(qsizetype position) const
{
    const QRect text = TextRect();
    const QFontMetrics metrics = fontMetrics();
    const QTextLine line = Shown().Layout->lineAt(0);
    const int top = text.top() + (text.height() - metrics.height() + 1) / 2;
    const qreal x = text.left() - ScrollX_ + RoundX(XOf(position));
    const qreal y = top - RoundX(line.ascent()) + metrics.ascent();
    return QRect(ToInt(static_cast<qsizetype>(x)) - 5, ToInt(static_cast<qsizetype>(y)), CaretWidth() + 9,
                 static_cast<int>(line.height() + 1));
}

QRect TEditWidget::CharacterRect(qsizetype position) const
{
    const TShown& shown = Shown();
    if (position < shown.Start || position >= shown.Start + shown.Length)
        return QRect();
    const QTextLine line = shown.Layout->lineAt(0);
    const int local = LayoutIndex(shown.Start, shown.Length, position, false);
    const int next = shown.Layout->nextCursorPosition(local);
    // The glyphs' own box: caret positions are ambiguous where the direction
    // changes. Blank glyphs have none, so the carets around them serve.
    qreal left = 0;
    qreal right = 0;
    bool found = false;
    for (const QGlyphRun& run : shown.Layout->glyphRuns(local, next - local)) {
        const QRectF box = run.boundingRect();
        if (box.width() <= 0)
            continue;
        left = found ? std::min(left, box.left()) : box.left();
        right = found ? std::max(right, box.right()) : box.right();
        found = true;
    }
    if (!found) {
        left = line.cursorToX(local);
        right = line.cursorToX(next);
    }
    const QPointF origin = TextOrigin();
    return QRectF(origin.x() + std::min(left, right), origin.y(), std::abs(right - left), line.height())
        .toAlignedRect();
}

// As Qt's line edit: the point on the whole text's line under x, and the
// caret position nearest to it there.
qsizetype TEditWidget::PositionAt(qreal x) const
{
    const qreal onLine = x - TextRect().left() + ScrollX_;
    const TShown& shown = Shown();
    const QTextLine shownLine = shown.Layout->lineAt(0);
    // Beyond the stretch shown (a drag past the field's edge), the text
    // there is laid out; not past the most a stretch holds, which a run of
    // characters of no width can fill.
    TPlaced placed;
    if (onLine < ViewStartX_ || (onLine > ViewStartX_ + shownLine.naturalTextWidth() &&
                                 shown.Start + shown.Length < Text().size() && shown.Length < MostShownCharacters))
        placed = PlacedAround(onLine);
    const QTextLayout& layout = placed.Layout ? *placed.Layout : *shown.Layout;
    const qsizetype start = placed.Layout ? placed.Start : shown.Start;
    const qreal startX = placed.Layout ? placed.X : ViewStartX_;
    int position = layout.lineAt(0).xToCursor(onLine - startX, QTextLine::CursorBetweenCharacters);
    const qsizetype caret = CursorPosition();
    if (!Preedit_.isEmpty() && caret >= start && position > ToInt(caret - start))
        position = std::max(ToInt(caret - start), position - ToInt(Preedit_.size()));
    return std::min(Text().size(), start + position);
}

void TEditWidget::paintEvent(QPaintEvent*)
{
    // Where the view starts is worked out here alone, as Qt's line edit does:
    // until the field is painted, a click or a drag maps to the text under
    // the view that is on the screen, however far the caret has moved.
    ShowCaret();
    QPainter painter(this);
    QStyleOptionFrame panel;
    InitFrameOption(panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect clip = TextRect().adjusted(-HorizontalMargin, 0, HorizontalMargin, 0);
    painter.setClipRect(clip);
    const TShown& shown = Shown();
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
                                       : hasFocus() ? QPalette::Active
                                                    : QPalette::Inactive;
    QList<QTextLayout::FormatRange> selections;
    const qsizetype first = std::max(SelectionStart(), shown.Start);
    const qsizetype last = std::min(SelectionEnd(), shown.Start + shown.Length);
    if (last > first) {
        QTextLayout::FormatRange selection;
        selection.start = ToInt(first - shown.Start);
        selection.length = ToInt(last - first);
        selection.format.setBackground(palette().brush(group, QPalette::Highlight));
        selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        selections.push_back(selection);
    }
    painter.setPen(palette().color(group, QPalette::Text));
    const QPointF origin = TextOrigin();
    shown.Layout->draw(&painter, origin, selections, clip);
    const qsizetype caret = CursorPosition();
    if (hasFocus() && CaretOn_ && caret >= shown.Start && caret <= shown.Start + shown.Length)
        shown.Layout->drawCursor(&painter, origin, LayoutIndex(shown.Start, shown.Length, caret, true), CaretWidth());
}

QSize TEditWidget::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int height = std::max(metrics.height(), 14) + 2 * VerticalMargin;
    const int width = metrics.horizontalAdvance(u'x') * 17 + 2 * HorizontalMargin;
    QStyleOptionFrame option;
    InitFrameOption(option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

QSize TEditWidget::minimumSizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics = fontMetrics();
    const int height = metrics.height() + std::max(2 * VerticalMargin, metrics.leading());
    const int width = metrics.maxWidth();
    QStyleOptionFrame option;
    InitFrameOption(option);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, height), this);
}

} // namespace Vcl
