#include "app/Unit1.h"

#include "vcl/components/Clipbrd.h"
#include "barcode/Encoder.h"
#include "barcode/Renderer.h"
#include "barcode/Scrolling.h"

#include <string_view>

TForm1* Form1 = nullptr;

TForm1::TForm1(Vcl::TComponent* Owner) : Vcl::TForm(Owner) {}

// Every tick draws through here, so no more of the field is read than the
// working buffer the renderer draws from, however long the field's text.
void TForm1::Button1Click(Vcl::TObject*)
{
    char buffer[Barcode::PatternBufferSize];
    const std::string_view pattern(buffer, Edit1->GetTextBuf(buffer));
    Barcode::DrawPattern(pattern, Barcode::StartX, Canvas());
    DrawnPattern_.assign(Barcode::DrawnElements(pattern));
    CopyPicture1->SetEnabled(true);
    SavePictureAs1->SetEnabled(true);
}

void TForm1::Button2Click(Vcl::TObject*) { Barcode::ToggleScrolling(*Timer1, Canvas()); }

void TForm1::Timer1Timer(Vcl::TObject*)
{
    Barcode::ScrollStep();
    Button1Click(this);
}

void TForm1::Button3Click(Vcl::TObject*) { Edit1->SetText(Barcode::EncodeDigits(Edit2->Text())); }

// Drawn at x 0 rather than where it stood: the same pixels, and all of them
// even when part of the drawing lay outside the window. A reader needs white
// on both sides of the bars, and the drawing ends at its last element, so the
// picture goes on as far again as the quiet zone it starts with (the
// picture's own white background): put beside anything dark, it still reads.
Vcl::TPicture TForm1::Picture() const
{
    const std::string& pattern = DrawnPattern_;
    Vcl::TRect area = Barcode::PatternRect(pattern, 0);
    area.Right += Barcode::QuietZoneWidth;
    return Vcl::TPicture(area, CanvasScale(),
                         [&pattern](Vcl::TCanvas& canvas) { Barcode::DrawPattern(pattern, 0, canvas); });
}

void TForm1::CopyPicture1Click(Vcl::TObject*) { Vcl::Clipboard()->Assign(Picture()); }

// A file that cannot be written throws, and the message box that shows the
// exception names the file and the reason. Saves start where the user keeps
// pictures, not in whatever folder the program was started from (its own
// install folder, from a menu), then in the folder of the last save.
void TForm1::SavePictureAs1Click(Vcl::TObject*)
{
    if (SaveDialog1->InitialDir().empty())
        SaveDialog1->SetInitialDir(Vcl::Platform().Services().PicturesFolder());
    SaveDialog1->Execute([this](bool chosen) {
        if (!chosen)
            return;
        Picture().SaveToFile(SaveDialog1->FileName());
        SaveDialog1->SetInitialDir(Vcl::ExtractFileDir(SaveDialog1->FileName()));
    });
}

namespace {

const Vcl::TFieldInfo Fields[] = {
    VCL_PUBLISHED_FIELD(TForm1, Edit1),          VCL_PUBLISHED_FIELD(TForm1, Button1),
    VCL_PUBLISHED_FIELD(TForm1, Button2),        VCL_PUBLISHED_FIELD(TForm1, Timer1),
    VCL_PUBLISHED_FIELD(TForm1, Edit2),          VCL_PUBLISHED_FIELD(TForm1, Button3),
    VCL_PUBLISHED_FIELD(TForm1, PopupMenu1),     VCL_PUBLISHED_FIELD(TForm1, CopyPicture1),
    VCL_PUBLISHED_FIELD(TForm1, SavePictureAs1), VCL_PUBLISHED_FIELD(TForm1, SaveDialog1),
};

const Vcl::TMethodInfo Methods[] = {
    VCL_PUBLISHED_METHOD(TForm1, Button1Click),      VCL_PUBLISHED_METHOD(TForm1, Button2Click),
    VCL_PUBLISHED_METHOD(TForm1, Timer1Timer),       VCL_PUBLISHED_METHOD(TForm1, Button3Click),
    VCL_PUBLISHED_METHOD(TForm1, CopyPicture1Click), VCL_PUBLISHED_METHOD(TForm1, SavePictureAs1Click),
};

} // namespace

VCL_DEFINE_CLASS(TForm1, Vcl::TForm, .Fields = Fields, .Methods = Methods)
