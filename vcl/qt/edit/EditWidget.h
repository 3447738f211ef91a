#pragma once
// The window behind a TEdit: a one-line text editor of the layer's own. What
// it edits (text, caret, selection, undo) is its TLineText; the widget shows
// that, turns keys, the mouse and an input method into edits of it, and
// follows every change it reports. It lays out only the stretch of text it
// shows, so that a field holding a mebibyte answers a click, a key or a paste
// as quickly as one holding a word, and it keeps the left-to-right direction
// it is laid out in whatever the text begins with.

#include "vcl/qt/edit/LineText.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class QStyleOptionFrame;

namespace Vcl {

class TEditWidget : public QWidget, private TLineTextClient {
public:
    // At most this many characters are laid out at once: a stretch of text
    // that takes this many characters and is still narrower than the field
    // (zero-width marks, say) shows no further.
    static constexpr qsizetype MostShownCharacters = 4096;
    // What an input method is told of the text around the caret, each side.
    static constexpr qsizetype MostSurroundingCharacters = 1024;

    explicit TEditWidget(QWidget* parent = nullptr);
    ~TEditWidget() override;

    const QString& Text() const { return Model_.Text(); }
    // Puts in a whole new text, shown from its beginning with the caret
    // there; what undo could take back is forgotten.
    void SetText(const QString& text) { Model_.SetText(text); }
    // What is run after every change of the text, by the user or by the
    // program, once the field shows it.
    void SetOnTextChanged(std::function<void()> handler) { OnTextChanged_ = std::move(handler); }

    // The text, caret, selection and history the field shows. Editing it
    // straight is editing the field: the field is told of every change.
    TLineText& Model() { return Model_; }
    const TLineText& Model() const { return Model_; }

    qsizetype CursorPosition() const { return Model_.Cursor(); }
    qsizetype SelectionStart() const { return Model_.SelectionStart(); }
    qsizetype SelectionEnd() const { return Model_.SelectionEnd(); }
    bool HasSelection() const { return Model_.HasSelection(); }
    QString SelectedText() const { return Model_.SelectedText(); }
    // The caret to `cursor`, the selection from `anchor` to it; both are
    // kept within the text.
    void SetSelection(qsizetype anchor, qsizetype cursor) { Model_.SetSelection(anchor, cursor); }
    void SetCursorPosition(qsizetype position) { Model_.SetCursor(position); }
    void SelectAll() { Model_.SelectAll(); }

    // The editing a user does, each one step that undo takes back.
    void Insert(const QString& text) { Model_.Insert(text); } // in place of the selection
    void Replace(qsizetype start, qsizetype length, const QString& text) { Model_.Replace(start, length, text); }
    void DeleteSelection() { Model_.DeleteSelection(); }
    void Cut();
    void Copy(QClipboard::Mode mode = QClipboard::Clipboard) const;
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
    void Undo() { Model_.Undo(); }
    void Redo() { Model_.Redo(); }
    bool CanUndo() const { return Model_.CanUndo(); }
    bool CanRedo() const { return Model_.CanRedo(); }

    // The first character laid out, at or left of the field's left edge.
    qsizetype ViewStart() const { return ViewStart_; }
    // How many pixels of the text's line lie hidden left of the field, as
    // Qt's line edit keeps it: whole pixels, the caret kept in view, and the
    // text's end at the right edge while text lies hidden on the left.
    qreal ScrollX() const { return ScrollX_; }
    // Where the caret is drawn, in the widget's coordinates.
    QRect CursorRect() const;
    // The box of the character at `position`, empty when it is not shown.
    QRect CharacterRect(qsizetype position) const;
    // The caret position nearest to x, as Qt's line edit finds it under the
    // mouse: past the field's edges too, in the text hidden there.
    qsizetype PositionAt(qreal x) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The stretch of text the field shows, laid out.
    struct TShown {
        qsizetype Start = 0;
        qsizetype Length = 0;
        std::unique_ptr<QTextLayout> Layout;
    };

    // Keys the field edits with, which no shortcut may take from it.
    static bool IsEditingKey(const QKeyEvent& key);
    bool HandleKey(const QKeyEvent& event);
    void TextChanged(const TLineChange& change) override;
    void SelectionChanged(TSelectionSet how) override;
    // Assistive technology told of a change as Qt's line edit tells it
    // (EditEvents.cpp).
    void TellChange(const TLineChange& change);
    void TellSelectionChange(TSelectionSet how);
    void TellSelection();
    void TellCursor();
    void DropPreedit();
    void CopyToSelection() const;

    void InitFrameOption(QStyleOptionFrame& option) const;
    QRect TextRect() const;
    QPointF TextOrigin() const;
    int CaretWidth() const;
    qsizetype CharactersForWidth(qreal width) const;
    std::unique_ptr<QTextLayout> LayOut(qsizetype start, qsizetype length, bool withPreedit) const;
    // Where `position` falls in a layout of `length` characters from
    // `start`, the composition at the caret counted; with
    // `caretInComposition` the caret's own lies inside the composition.
    int LayoutIndex(qsizetype start, qsizetype length, qsizetype position, bool caretInComposition) const;
    // Room left of the field's text for glyphs that reach into its margin.
    qreal LeadWidth() const;
    // The average width of a character shown, for estimates far away.
    qreal AverageShownWidth() const;
    const TShown& Shown() const;
    // A stretch laid out from a character whose place on the text's line is
    // known, and that place.
    struct TPlaced {
        qsizetype Start = 0;
        qreal X = 0;
        std::unique_ptr<QTextLayout> Layout;
    };
    // A stretch holding the point `x` of the text's line, laid out from the
    // view's start or from a character left of it. Far away, its place is
    // estimated rather than measured.
    TPlaced PlacedAround(qreal x) const;
    // Where the left edge of `position` lies on the text's line; the
    // caret's own x there when it is the caret.
    qreal XOf(qsizetype position, bool caretInComposition = true) const;
    // The first character of the cluster `position` falls in.
    qsizetype ClusterStart(qsizetype position) const;
    // Lays the view out from `start`, its left edge at `x` on the text's line.
    void SetViewStart(qsizetype start, qreal x);
    // Lays the view out near `position`, too far away to measure.
    void JumpTo(qsizetype position);
    // The view's start measured anew in another font or style.
    void RemeasureViewStart();
    // The view's start moved near the left edge of what is shown.
    void FollowScroll();
    // Moves the view as Qt's line edit does as it paints.
    void ShowCaret();
    // The view's start kept in place through a change of the text before it.
    void KeepViewStart(const TLineChange& change);
    // Qt's caret box around `position` (the caret with five pixels each
    // side), which input methods and keyboard-opened menus go by.
    QRect CaretBox(qsizetype position) const;
    void Relayout();
    void RestartBlink();
    qsizetype SurroundingStart() const;
    qsizetype SurroundingEnd() const;

    TLineText Model_{this};
    std::function<void()> OnTextChanged_;
    // The text is laid out from ViewStart_, whose left edge lies ViewStartX_
    // along the whole text's line (Qt's line edit lays the whole line out;
    // this field lays out the stretch it shows and keeps where it begins).
    // ScrollX_ of that line, in whole pixels, lie left of the field.
    qsizetype ViewStart_ = 0;
    qreal ViewStartX_ = 0;
    qreal ScrollX_ = 0;

    // What an input method is composing, shown at the caret, not yet text.
    QString Preedit_;
    int PreeditCursor_ = 0;
    QList<QTextLayout::FormatRange> PreeditFormats_;

    mutable TShown Shown_;
    mutable bool ShownValid_ = false;

    // The caret and selection assistive technology last heard of, as Qt's
    // line edit keeps them whether or not anyone listens: a caret is told
    // only where it moved, a selection gone only where there was one.
    struct TTold {
        qsizetype Cursor = -1;
        qsizetype SelectionStart = 0;
        qsizetype SelectionEnd = 0;
    };
    TTold Told_;

    QBasicTimer BlinkTimer_;
    bool CaretOn_ = true;
    QBasicTimer TripleClickTimer_;
    QPoint TripleClickPoint_;
};

} // namespace Vcl
