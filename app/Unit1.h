#pragma once
// The main window. Its layout, captions, texts, timer settings and event
// bindings are the form resource TFORM1 (Unit1.dfm); the class publishes the
// fields and methods that the layout names.

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TForm1 : public Vcl::TForm {
public:
    Vcl::TEdit* Edit1 = nullptr;
    Vcl::TButton* Button1 = nullptr;
    Vcl::TButton* Button2 = nullptr;
    Vcl::TTimer* Timer1 = nullptr;
    Vcl::TEdit* Edit2 = nullptr;
    Vcl::TButton* Button3 = nullptr;

    void Button1Click(Vcl::TObject* Sender);
    void Button2Click(Vcl::TObject* Sender);
    void Timer1Timer(Vcl::TObject* Sender);
    void Button3Click(Vcl::TObject* Sender);

    explicit TForm1(Vcl::TComponent* Owner);

    VCL_DECLARE_CLASS
};

extern TForm1* Form1;
