#include "Unit1.h"

#include "Encoder.h"
#include "Renderer.h"
#include "Scrolling.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(Vcl::TComponent* Owner) : Vcl::TForm(Owner) {}

void TForm1::Button1Click(Vcl::TObject*) { Barcode::DrawPattern(Edit1->Text(), Barcode::StartX, Canvas()); }

void TForm1::Button2Click(Vcl::TObject*) { Barcode::ToggleScrolling(*Timer1, Canvas()); }

void TForm1::Timer1Timer(Vcl::TObject*)
{
    Barcode::ScrollStep();
    Button1Click(this);
}

void TForm1::Button3Click(Vcl::TObject*) { Edit1->SetText(Barcode::EncodeDigits(Edit2->Text())); }

namespace {

const Vcl::TFieldInfo Fields[] = {
    VCL_PUBLISHED_FIELD(TForm1, Edit1),
    VCL_PUBLISHED_FIELD(TForm1, Button1),
    VCL_PUBLISHED_FIELD(TForm1, Button2),
    VCL_PUBLISHED_FIELD(TForm1, Timer1),
    VCL_PUBLISHED_FIELD(TForm1, Edit2),
    VCL_PUBLISHED_FIELD(TForm1, Button3),
};

const Vcl::TMethodInfo Methods[] = {
    VCL_PUBLISHED_METHOD(TForm1, Button1Click),
    VCL_PUBLISHED_METHOD(TForm1, Button2Click),
    VCL_PUBLISHED_METHOD(TForm1, Timer1Timer),
    VCL_PUBLISHED_METHOD(TForm1, Button3Click),
};

} // namespace

VCL_DEFINE_CLASS(TForm1, Vcl::TForm, .Fields = Fields, .Methods = Methods)
