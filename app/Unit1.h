#pragma once
// The main window. Its layout, captions, texts, timer settings and event
// bindings are the form resource TFORM1 (Unit1.dfm); the class publishes the
// fields and methods that the layout names.

#include "vcl/components/Dialogs.h"
#include "vcl/components/ExtCtrls.h"
#include "vcl/components/Forms.h"
#include "vcl/components/Menus.h"
#include "vcl/components/Pictures.h"
#include "vcl/components/StdCtrls.h"

#include <string>

class TForm1 : public Vcl::TForm {
public:
    Vcl::TEdit* Edit1 = nullptr;
    Vcl::TButton* Button1 = nullptr;
    Vcl::TButton* Button2 = nullptr;
    Vcl::TTimer* Timer1 = nullptr;
    Vcl::TEdit* Edit2 = nullptr;
    Vcl::TButton* Button3 = nullptr;
    Vcl::TPopupMenu* PopupMenu1 = nullptr;
    Vcl::TMenuItem* CopyPicture1 = nullptr;
    Vcl::TMenuItem* SavePictureAs1 = nullptr;
    Vcl::TSaveDialog* SaveDialog1 = nullptr;

    void Button1Click(Vcl::TObject* Sender);
    void Button2Click(Vcl::TObject* Sender);
    void Timer1Timer(Vcl::TObject* Sender);
    void Button3Click(Vcl::TObject* Sender);
    void CopyPicture1Click(Vcl::TObject* Sender);
    void SavePictureAs1Click(Vcl::TObject* Sender);

    explicit TForm1(Vcl::TComponent* Owner);

    // What the last draw drew, on its own: from the quiet zone's left edge to
    // the last element's right edge, rows 200 to 399 moved to the top.
    Vcl::TPicture Picture() const;

    VCL_DECLARE_CLASS

private:
    // The elements of the last draw. The picture draws them again, so what it
    // shows is that draw whatever was painted over it since (the start block
    // of the scrolling, the trail behind a moving drawing) and wherever it was.
    std::string DrawnPattern_;
};

extern TForm1* Form1;
