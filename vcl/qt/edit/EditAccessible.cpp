/*
 * Presents an edit field to assistive technology as one line of editable text. Qt hands the
 * factory an object, gets back an interface around the field, and asks interface_cast for its text
 * and editing parts. The interface keeps no copy of text, caret or selection: queries read the
 * widget as it stands, and changes go through the widget's own calls. Offsets count UTF-16 code
 * units, and the lookups by character, word or sentence meet in Around.
 */
#include "vcl/qt/edit/EditAccessible.h"

#include "vcl/qt/edit/EditWidget.h"
#include "vcl/qt/edit/TextBoundaries.h"
#include "vcl/qt/edit/ToInt.h"

#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace Vcl {

namespace {

class TEditAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit TEditAccessible(TEditWidget* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    // The unchecked cast holds because the constructor accepts nothing but a TEditWidget.
    TEditWidget& Edit() const { return static_cast<TEditWidget&>(*widget()); }

    // Each cast yields the address of that base within the object. With several bases these
    // addresses differ, so returning plain this through void* would hand Qt a wrong pointer.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Edit().Text();
        return QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            Edit().Replace(0, Edit().Text().size(), text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override
    {
        // The generic widget state knows nothing of text, so the bits of a one-line editable field
        // are added to it.
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        state.multiLine = false;
        return state;
    }

    // -- QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && Edit().HasSelection()) {
            *start = ToInt(Edit().SelectionStart());
            *end = ToInt(Edit().SelectionEnd());
        }
    }
    int selectionCount() const override { return Edit().HasSelection() ? 1 : 0; }
    // The field holds one selection at most, so adding one is the same as setting it.
    void addSelection(int start, int end) override { Edit().SetSelection(start, end); }
    void removeSelection(int index) override
    {
        // The selection is dropped by placing the caret anew where it already stands; the text is
        // not touched.
        if (index == 0)
            Edit().SetCursorPosition(Edit().CursorPosition());
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            Edit().SetSelection(start, end);
    }
    int cursorPosition() const override { return ToInt(Edit().CursorPosition()); }
    void setCursorPosition(int position) override { Edit().SetCursorPosition(position); }
    QString text(int start, int end) const override
    {
        const QString& text = Edit().Text();
        const qsizetype first = std::clamp<qsizetype>(start, 0, text.size());
        // The lower bound is first, not 0, so an end before the start gives an empty text and no
        // negative length. For "hello", 4 to 2 becomes 4 to 4, and -1 to 99 becomes 0 to 5.
        const qsizetype last = std::clamp<qsizetype>(end, first, text.size());
        return text.mid(first, last - first);
    }
    int characterCount() const override { return ToInt(Edit().Text().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect box = Edit().CharacterRect(offset);
        // An invalid rectangle is answered with a null one, since mapping its corner would make it
        // look like a real place on the screen.
        return box.isValid() ? QRect(Edit().mapToGlobal(box.topLeft()), box.size()) : QRect();
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = Edit().mapFromGlobal(point);
        // A point outside the field belongs to no character; inside, only x matters because there
        // is one line.
        if (!Edit().rect().contains(local))
            return -1;
        return ToInt(Edit().PositionAt(local.x()));
    }
    // Works by moving the caret to the end of the substring, so a reader that scrolls also changes
    // the caret position. The start is ignored.
    void scrollToSubstring(int, int end) override { Edit().SetCursorPosition(end); }
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        (void)offset;
        return QString();
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        const auto [first, last] = Around(offset, type);
        return Range(first, last, start, end);
    }
    // Finds the unit around offset, then the unit around the position just before it. In "abc" by
    // character, offset 2 lies in 2 to 3, so position 1 is looked up and "b" comes back. Where the
    // unit already starts the text, as a line does here, the answer is an empty range at 0.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        const qsizetype atStart = Around(offset, type).first;
        if (atStart <= 0)
            return Range(0, 0, start, end);
        const auto [first, last] = Around(atStart - 1, type);
        // The cut at atStart keeps the two units from overlapping should the second lookup reach
        // further.
        return Range(first, std::min(last, atStart), start, end);
    }
    // The mirror of textBeforeOffset: the unit's end is looked up again as an offset. In "abc" by
    // character, offset 0 ends at 1, which gives "b"; with nothing behind the unit the range is
    // empty at the text's end.
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        const qsizetype atEnd = Around(offset, type).second;
        const qsizetype size = Edit().Text().size();
        if (atEnd >= size)
            return Range(size, size, start, end);
        const auto [first, last] = Around(atEnd, type);
        return Range(std::max(first, atEnd), last, start, end);
    }

    // -- QAccessibleEditableTextInterface
    void deleteText(int start, int end) override { Edit().Replace(start, end - start, QString()); }
    void insertText(int offset, const QString& text) override { Edit().Replace(offset, 0, text); }
    void replaceText(int start, int end, const QString& text) override { Edit().Replace(start, end - start, text); }

private:
    // The character, word or sentence at offset; the whole text for a line
    // or a paragraph, since the field is one line.
    std::pair<qsizetype, qsizetype> Around(qsizetype offset, QAccessible::TextBoundaryType type) const
    {
        const QString& text = Edit().Text();
        offset = std::clamp<qsizetype>(offset, 0, text.size());
        switch (type) {
        case QAccessible::CharBoundary: {
            // The whole cluster the offset falls in: a letter with its
            // marks, an emoji with its modifiers, both halves of a pair.
            const qsizetype last = offset < text.size() ? NextCaretPosition(text, offset) : text.size();
            // One step forward and one back lead from the middle of a cluster to its start. An
            // offset at the end of the text takes the last cluster.
            const qsizetype first = std::min(offset, PreviousCaretPosition(text, last));
            return {first, NextCaretPosition(text, first)};
        }
        case QAccessible::WordBoundary: return WordAround(text, offset);
        case QAccessible::SentenceBoundary: {
            // Only a window around the offset is searched, which bounds the work on a long text; a
            // sentence reaching beyond the window is cut at its edge. The finder counts from the
            // window's start, so from is subtracted going in and added coming out.
            const qsizetype from = std::max<qsizetype>(0, offset - MostBoundaryLookaround);
            const qsizetype to = std::min(text.size(), offset + MostBoundaryLookaround);
            QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, QStringView(text).sliced(from, to - from));
            finder.setPosition(offset - from);
            const qsizetype first = finder.isAtBoundary() ? offset - from : finder.toPreviousBoundary();
            // The search backwards may have moved the finder, so it is put back before looking
            // forwards.
            finder.setPosition(offset - from);
            const qsizetype last = finder.toNextBoundary();
            // The finder returns -1 when it has no further boundary, and the window's edge then
            // stands in for it.
            return {from + std::max<qsizetype>(first, 0), last < 0 ? to : from + last};
        }
        default: return {0, text.size()};
        }
    }

    // Expects ordered bounds within the text, and reports them through ToInt because Qt's
    // interface counts in int.
    QString Range(qsizetype first, qsizetype last, int* start, int* end) const
    {
        *start = ToInt(first);
        *end = ToInt(last);
        return Edit().Text().mid(first, last - first);
    }
};

} // namespace

QAccessibleInterface* EditAccessibleFactory(const QString&, QObject* object)
{
    // A null answer lets Qt go on to its other factories. Qt owns the interface returned here.
    if (auto* edit = dynamic_cast<TEditWidget*>(object))
        return new TEditAccessible(edit);
    return nullptr;
}

} // namespace Vcl
