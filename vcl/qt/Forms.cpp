#include "vcl/qt/Forms.h"

#include "vcl/core/PropertyValues.h"
#include "vcl/qt/QtBridge.h"
#include "vcl/qt/surface/WindowSurface.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace Vcl {

class TForm::TFormWindow : public QWidget {
public:
    explicit TFormWindow(TForm& form) : Form_(form) { setAutoFillBackground(true); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The region, not its bounding rectangle: only that needs painting.
        QPainter painter(this);
        Form_.Surface_->Paint(painter, event->region());
    }

    bool event(QEvent* event) override
    {
        const bool handled = QWidget::event(event);
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            Form_.FitFrame();
            break;
        default:
            break;
        }
        return handled;
    }

    // Shift+F10 is the other key that asks for a context menu. Reaching the
    // form, no control took it, so it goes where the Menu key would: to the
    // control with the focus, and from there up to a menu that is set.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() != Qt::Key_F10 || event->modifiers() != Qt::ShiftModifier) {
            QWidget::keyPressEvent(event);
            return;
        }
        QWidget* target = focusWidget() ? focusWidget() : this;
        const QPoint at = target->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at), event->modifiers());
        QApplication::sendEvent(target, &request);
    }

private:
    TForm& Form_;
};

namespace {

void ShowWindowColor(QWidget& window, TColor color)
{
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ToQColor(color, QApplication::palette()));
    window.setPalette(palette);
}

} // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner, new TFormWindow(*this))
{
    Surface_ = std::make_unique<TWindowSurface>(*Handle());
    Canvas_ = std::make_unique<TCanvas>(*Surface_);
    ApplyFont();
    ShowWindowColor(*Handle(), Color_);
}

TForm::~TForm()
{
    // The controls' windows live inside the form's.
    DestroyComponents();
}

int TForm::CanvasScale() const { return Surface_->Scale(); }

void TForm::SetCaption(std::string caption)
{
    Caption_ = std::move(caption);
    Handle()->setWindowTitle(QString::fromStdString(Caption_));
}

// A layout mostly names the colour the form already has, and every new
// palette is resolved again in the window and all its controls.
void TForm::SetColor(TColor color)
{
    if (color == Color_)
        return;
    Color_ = color;
    ShowWindowColor(*Handle(), Color_);
}

void TForm::Show() { Handle()->show(); }
void TForm::Close() { Handle()->close(); }
bool TForm::Visible() const { return Handle()->isVisible(); }

// Before a window manager has framed the window its frame is unknown (none at
// all without a window manager), so the client area starts at the outer size
// and shrinks by the frame once, when the frame is first reported.
void TForm::ApplyBounds()
{
    QWidget& window = *Handle();
    const QSize frame = window.frameGeometry().size() - window.size();
    window.move(Left(), Top());
    window.resize(std::max(0, Width() - frame.width()), std::max(0, Height() - frame.height()));
}

void TForm::FitFrame()
{
    if (FrameFitted_)
        return;
    QWidget& window = *Handle();
    if (window.frameGeometry().size() == window.size())
        return;
    FrameFitted_ = true;
    ApplyBounds();
}

namespace {

constexpr int MostPixelsPerInch = 10000;
constexpr int MostTextHeight = 10000;

const TPropInfo FormProperties[] = {
    Property<AsString, &TForm::SetCaption>("Caption"),
    Property<AsColor, &TForm::SetColor>("Color"),
    Property<AsInt<1, MostPixelsPerInch>, &TForm::SetPixelsPerInch>("PixelsPerInch"),
    Property<AsInt<0, MostTextHeight>, &TForm::SetTextHeight>("TextHeight"),
};

} // namespace

VCL_DEFINE_CLASS(TForm, TWinControl, .Properties = FormProperties)

} // namespace Vcl
