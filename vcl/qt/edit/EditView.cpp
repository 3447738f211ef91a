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

namespace Vcl {

namespace {

// Room Qt's own line edit leaves between its frame and its text.
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;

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
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this)
        .adjusted(HorizontalMargin, 0, -HorizontalMargin, 0);
}

QPointF TEditWidget::TextOrigin() const
{
    const QRect text = TextRect();
    const int height = fontMetrics().height();
    return QPointF(text.left(), text.top() + (text.height() - height + 1) / 2);
}

int TEditWidget::CaretWidth() const
{
    return std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
}

// The caret stands inside the field even at the end of the text.
qreal TEditWidget::ViewWidth() const { return std::max(0, TextRect().width() - CaretWidth()); }

qsizetype TEditWidget::CharactersForWidth(qreal width) const
{
    const int average = std::max(1, fontMetrics().averageCharWidth());
    return std::clamp<qsizetype>(static_cast<qsizetype>(width / average) * 2 + 16, 16, MostShownCharacters);
}

std::unique_ptr<QTextLayout> TEditWidget::LayOut(qsizetype start, qsizetype length, bool withPreedit) const
{
    auto layout = std::make_unique<QTextLayout>(Displayed(QStringView(Text()).sliced(start, length)), font());
    QTextOption option;
    // Left to right whatever the text begins with: a digits field that starts
    // with a Hebrew letter keeps its digits where they were typed.
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const qsizetype caret = CursorPosition();
    if (withPreedit && !Preedit_.isEmpty() && caret >= start && caret <= start + length) {
        const int at = ToInt(caret - start);
        layout->setPreeditArea(at, Preedit_);
        QList<QTextLayout::FormatRange> formats = PreeditFormats_;
        for (QTextLayout::FormatRange& range : formats)
            range.start += at;
        layout->setFormats(formats);
    }
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    return layout;
}

// From the view's start, as many characters as fill the field, found by
// doubling a first guess from the font's average width.
const TEditWidget::TShown& TEditWidget::Shown() const
{
    if (ShownValid_)
        return Shown_;
    const qreal width = ViewWidth();
    const qsizetype available = Text().size() - ViewStart_;
    for (qsizetype want = CharactersForWidth(width);; want *= 2) {
        qsizetype length = std::min(available, std::min(want, MostShownCharacters));
        length = AlignToCharacter(Text(), ViewStart_ + length) - ViewStart_;
        if (length == 0 && available > 0)
            length = std::min<qsizetype>(available, 2);
        Shown_.Start = ViewStart_;
        Shown_.Length = length;
        Shown_.Layout = LayOut(ViewStart_, length, true);
        if (length >= available || length >= MostShownCharacters ||
            Shown_.Layout->lineAt(0).naturalTextWidth() > width)
            break;
    }
    ShownValid_ = true;
    return Shown_;
}

void TEditWidget::Relayout()
{
    ShownValid_ = false;
    Shown_.Layout.reset();
}

int TEditWidget::CaretInShown(const TShown& shown) const
{
    return ToInt(CursorPosition() - shown.Start) + (Preedit_.isEmpty() ? 0 : PreeditCursor_);
}

// The first character to show so that the text up to `end` ends at the
// field's right edge, found from a stretch laid out backwards from `end`.
qsizetype TEditWidget::StartShowingUpTo(qsizetype end) const
{
    const qreal width = ViewWidth();
    for (qsizetype want = CharactersForWidth(width);; want *= 2) {
        const qsizetype start =
            AlignToCharacter(Text(), std::max<qsizetype>(0, end - std::min(want, MostShownCharacters)));
        const std::unique_ptr<QTextLayout> layout = LayOut(start, end - start, false);
        const QTextLine line = layout->lineAt(0);
        const qreal laidOut = line.naturalTextWidth();
        if (laidOut <= width && start > 0 && end - start < MostShownCharacters)
            continue;
        if (laidOut <= width)
            return start;
        const int length = ToInt(end - start);
        int first = line.xToCursor(laidOut - width, QTextLine::CursorBetweenCharacters);
        while (first < length && laidOut - line.cursorToX(first) > width)
            first = layout->nextCursorPosition(first);
        return start + first;
    }
}

void TEditWidget::SetViewStart(qsizetype start)
{
    if (start != ViewStart_) {
        ViewStart_ = start;
        Relayout();
    }
}

void TEditWidget::ShowCaret()
{
    // Shown up to the caret at the end, the text already ends at the right edge.
    bool endAtRightEdge = false;
    const qsizetype caret = CursorPosition();
    if (caret < ViewStart_) {
        SetViewStart(caret);
    } else if (!CaretShown()) {
        SetViewStart(StartShowingUpTo(caret));
        endAtRightEdge = caret == Text().size();
    }
    // No blank space at the right while text lies hidden at the left.
    if (ViewStart_ > 0 && !endAtRightEdge) {
        const TShown& shown = Shown();
        if (shown.Start + shown.Length == Text().size() && shown.Layout->lineAt(0).naturalTextWidth() < ViewWidth())
            SetViewStart(std::min(ViewStart_, StartShowingUpTo(Text().size())));
    }
    // Should shaping across the new start have moved things, the caret at
    // the left edge is shown for certain.
    if (!CaretShown())
        SetViewStart(caret);
}

bool TEditWidget::CaretShown() const
{
    const TShown& shown = Shown();
    const qsizetype caret = CursorPosition();
    return caret >= shown.Start && caret <= shown.Start + shown.Length &&
           shown.Layout->lineAt(0).cursorToX(CaretInShown(shown)) <= ViewWidth();
}

QRect TEditWidget::CursorRect() const
{
    const TShown& shown = Shown();
    const QPointF origin = TextOrigin();
    const int height = fontMetrics().height();
    const qsizetype caret = CursorPosition();
    if (caret < shown.Start || caret > shown.Start + shown.Length)
        return QRect(TextRect().right(), ToInt(origin.y()), CaretWidth(), height);
    const qreal x = shown.Layout->lineAt(0).cursorToX(CaretInShown(shown));
    return QRect(static_cast<int>(std::floor(origin.x() + x)), static_cast<int>(origin.y()), CaretWidth(), height);
}

QRect TEditWidget::CharacterRect(qsizetype position) const
{
    const TShown& shown = Shown();
    if (position < shown.Start || position >= shown.Start + shown.Length)
        return QRect();
    const QTextLine line = shown.Layout->lineAt(0);
    int local = ToInt(position - shown.Start);
    if (!Preedit_.isEmpty() && position >= CursorPosition())
        local += ToInt(Preedit_.size());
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

qsizetype TEditWidget::PositionAt(qreal x) const
{
    const TShown& shown = Shown();
    const qreal local = x - TextOrigin().x();
    if (local <= 0)
        return shown.Start;
    int position = shown.Layout->lineAt(0).xToCursor(local, QTextLine::CursorBetweenCharacters);
    const int caret = ToInt(CursorPosition() - shown.Start);
    if (!Preedit_.isEmpty() && position > caret)
        position = std::max(caret, position - ToInt(Preedit_.size()));
    return std::min(Text().size(), shown.Start + position);
}

void TEditWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    InitFrameOption(panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect clip = TextRect().adjusted(-HorizontalMargin, 0, HorizontalMargin, 0);
    painter.setClipRect(clip);
    const TShown& shown = Shown();
    const QPalette::ColorGroup group =
        !isEnabled() ? QPalette::Disabled : hasFocus() ? QPalette::Active : QPalette::Inactive;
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
        shown.Layout->drawCursor(&painter, origin, CaretInShown(shown), CaretWidth());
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
