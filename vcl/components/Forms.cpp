#include "vcl/components/Forms.h"

#include "vcl/core/PropertyValues.h"

#include <utility>

namespace Vcl {

TForm::TForm(TComponent* owner) : TWinControl(owner)
{
    AttachPeer(Platform().CreateForm(*this));
    Canvas_ = std::make_unique<TCanvas>(Window().Canvas());
    ApplyFont();
    Window().SetColor(Color_);
}

TForm::~TForm()
{
    // The controls' windows live inside the form's.
    DestroyComponents();
}

void TForm::SetCaption(std::string caption)
{
    Caption_ = std::move(caption);
    Window().SetCaption(Caption_);
}

// A layout mostly names the colour the form already has, and every new
// colour is resolved again in the window and all its controls.
void TForm::SetColor(TColor color)
{
    if (color == Color_)
        return;
    Color_ = color;
    Window().SetColor(Color_);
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
