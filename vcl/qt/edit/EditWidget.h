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
    void Insert(const QString& text) { Model_.Insert(text); }   // in place of the selection
    void Replace(qsizetype start, qsizetype length, const QString& text) { Model_.Replace(start, length, text); }
    void DeleteSelection() { Model_.DeleteSelection(); }
    void Cut();
    void Copy(QClipboard::Mode mode = QClipboard::Clipboard) const;
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
    void Undo() { Model_.Undo(); }
    void Redo() { Model_.Redo(); }
    bool CanUndo() const { return Model_.CanUndo(); }
    bool CanRedo() const { return Model_.CanRedo(); }

    // The first character shown at the field's left edge.
    qsizetype ViewStart() const { return ViewStart_; }
    // Where the caret is drawn, in the widget's coordinates.
    QRect CursorRect() const;
    // The box of the character at `position`, empty when it is not shown.
    QRect CharacterRect(qsizetype position) const;
    // The caret position nearest to x, among the characters shown.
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
    void SelectionChanged() override;
    void DropPreedit();
    void CopyToSelection() const;

    void InitFrameOption(QStyleOptionFrame& option) const;
    QRect TextRect() const;
    QPointF TextOrigin() const;
    qreal ViewWidth() const;
    int CaretWidth() const;
    qsizetype CharactersForWidth(qreal width) const;
    std::unique_ptr<QTextLayout> LayOut(qsizetype start, qsizetype length, bool withPreedit) const;
    const TShown& Shown() const;
    // Where the caret lies in the shown layout, preedit text counted.
    int CaretInShown(const TShown& shown) const;
    qsizetype StartShowingUpTo(qsizetype end) const;
    void SetViewStart(qsizetype start);
    // Moves the view just enough for the caret to be in it.
    void ShowCaret();
    bool CaretShown() const;
    void Relayout();
    void RestartBlink();
    qsizetype SurroundingStart() const;
    qsizetype SurroundingEnd() const;

    TLineText Model_{this};
    std::function<void()> OnTextChanged_;
    qsizetype ViewStart_ = 0;

    // What an input method is composing, shown at the caret, not yet text.
    QString Preedit_;
    int PreeditCursor_ = 0;
    QList<QTextLayout::FormatRange> PreeditFormats_;

    mutable TShown Shown_;
    mutable bool ShownValid_ = false;

    QBasicTimer BlinkTimer_;
    bool CaretOn_ = true;
    QBasicTimer TripleClickTimer_;
    QPoint TripleClickPoint_;
};

} // namespace Vcl
