// The keys a field takes: which move the caret (and with Shift select), which
// run a command, and which type text, as the platform's key bindings say.

#include "vcl/qt/edit/EditWidget.h"

#include "vcl/qt/edit/TextBoundaries.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>
#include <array>

namespace Vcl {

namespace {

// The keys that move the caret, and with Shift select as they move.
enum class TMotion { NextCharacter, PreviousCharacter, NextWord, PreviousWord, Start, End };

struct TMotionKey {
    QKeySequence::StandardKey Key;
    TMotion Motion;
    bool Select;
};

constexpr std::array<TMotionKey, 20> MotionKeys{{
    {QKeySequence::MoveToNextChar, TMotion::NextCharacter, false},
    {QKeySequence::SelectNextChar, TMotion::NextCharacter, true},
    {QKeySequence::MoveToPreviousChar, TMotion::PreviousCharacter, false},
    {QKeySequence::SelectPreviousChar, TMotion::PreviousCharacter, true},
    {QKeySequence::MoveToNextWord, TMotion::NextWord, false},
    {QKeySequence::SelectNextWord, TMotion::NextWord, true},
    {QKeySequence::MoveToPreviousWord, TMotion::PreviousWord, false},
    {QKeySequence::SelectPreviousWord, TMotion::PreviousWord, true},
    {QKeySequence::MoveToStartOfLine, TMotion::Start, false},
    {QKeySequence::SelectStartOfLine, TMotion::Start, true},
    {QKeySequence::MoveToStartOfBlock, TMotion::Start, false},
    {QKeySequence::SelectStartOfBlock, TMotion::Start, true},
    {QKeySequence::MoveToStartOfDocument, TMotion::Start, false},
    {QKeySequence::SelectStartOfDocument, TMotion::Start, true},
    {QKeySequence::MoveToEndOfLine, TMotion::End, false},
    {QKeySequence::SelectEndOfLine, TMotion::End, true},
    {QKeySequence::MoveToEndOfBlock, TMotion::End, false},
    {QKeySequence::SelectEndOfBlock, TMotion::End, true},
    {QKeySequence::MoveToEndOfDocument, TMotion::End, false},
    {QKeySequence::SelectEndOfDocument, TMotion::End, true},
}};

enum class TCommand { SelectAll, Copy, Cut, Paste, Undo, Redo, Delete, DeleteEndOfWord, DeleteStartOfWord };

struct TCommandKey {
    QKeySequence::StandardKey Key;
    TCommand Command;
};

constexpr std::array<TCommandKey, 9> CommandKeys{{
    {QKeySequence::SelectAll, TCommand::SelectAll},
    {QKeySequence::Copy, TCommand::Copy},
    {QKeySequence::Cut, TCommand::Cut},
    {QKeySequence::Paste, TCommand::Paste},
    {QKeySequence::Undo, TCommand::Undo},
    {QKeySequence::Redo, TCommand::Redo},
    {QKeySequence::Delete, TCommand::Delete},
    {QKeySequence::DeleteEndOfWord, TCommand::DeleteEndOfWord},
    {QKeySequence::DeleteStartOfWord, TCommand::DeleteStartOfWord},
}};

bool IsBackspace(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Backspace &&
           (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
}

// Text a key types: printable characters, formatting marks and private-use
// characters, but nothing typed with Ctrl alone (that is a shortcut), as
// Qt's own fields take it.
bool TypesText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse)
        return true;
    return first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

} // namespace

bool TEditWidget::IsEditingKey(const QKeyEvent& key)
{
    const auto matches = [&](const auto& table) {
        return std::any_of(table.begin(), table.end(), [&](const auto& k) { return key.matches(k.Key); });
    };
    return matches(MotionKeys) || matches(CommandKeys) || IsBackspace(key) || TypesText(key);
}

bool TEditWidget::HandleKey(const QKeyEvent& event)
{
    for (const TMotionKey& key : MotionKeys) {
        if (!event.matches(key.Key))
            continue;
        qsizetype target = Cursor_;
        switch (key.Motion) {
        case TMotion::NextCharacter:
            target = HasSelection() && !key.Select ? SelectionEnd() : NextCaretPosition(Text_, Cursor_);
            break;
        case TMotion::PreviousCharacter:
            target = HasSelection() && !key.Select ? SelectionStart() : PreviousCaretPosition(Text_, Cursor_);
            break;
        case TMotion::NextWord: target = NextWordStart(Text_, Cursor_); break;
        case TMotion::PreviousWord: target = PreviousWordStart(Text_, Cursor_); break;
        case TMotion::Start: target = 0; break;
        case TMotion::End: target = Text_.size(); break;
        }
        MoveCursor(target, key.Select);
        return true;
    }
    for (const TCommandKey& key : CommandKeys) {
        if (!event.matches(key.Key))
            continue;
        switch (key.Command) {
        case TCommand::SelectAll:
            SelectAll();
            CopyToSelection();
            break;
        case TCommand::Copy: Copy(); break;
        case TCommand::Cut: Cut(); break;
        case TCommand::Paste: Paste(); break;
        case TCommand::Undo: Undo(); break;
        case TCommand::Redo: Redo(); break;
        case TCommand::Delete:
            if (HasSelection())
                DeleteSelection();
            else
                Replace(Cursor_, NextCaretPosition(Text_, Cursor_) - Cursor_, QString());
            break;
        case TCommand::DeleteEndOfWord:
            if (HasSelection())
                DeleteSelection();
            else
                Replace(Cursor_, NextWordStart(Text_, Cursor_) - Cursor_, QString());
            break;
        case TCommand::DeleteStartOfWord:
            if (HasSelection()) {
                DeleteSelection();
            } else {
                const qsizetype start = PreviousWordStart(Text_, Cursor_);
                Replace(start, Cursor_ - start, QString());
            }
            break;
        }
        return true;
    }
    if (IsBackspace(event)) {
        if (HasSelection()) {
            DeleteSelection();
        } else if (Cursor_ > 0) {
            // One character goes, not the whole cluster: a mark typed last is
            // taken back alone.
            qsizetype start = Cursor_ - 1;
            if (start > 0 && Text_.at(start).isLowSurrogate() && Text_.at(start - 1).isHighSurrogate())
                --start;
            Replace(start, Cursor_ - start, QString());
        }
        return true;
    }
    if (TypesText(event)) {
        const qsizetype start = SelectionStart();
        const qsizetype length = SelectionEnd() - start;
        TEditStep step{start, Text_.mid(start, length), event.text(), Anchor_, Cursor_};
        const QString removed = step.Removed;
        History_.Record(std::move(step), true);
        Text_.replace(start, length, event.text());
        Cursor_ = Anchor_ = start + event.text().size();
        TextChanged(start, removed, event.text());
        return true;
    }
    return false;
}

} // namespace Vcl
