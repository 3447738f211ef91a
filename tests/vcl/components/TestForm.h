#pragma once
// A small form of every component class, its layout, and a fixture that
// loads it on the recording platform.

#include "tests/vcl/components/RecordingPlatform.h"
#include "vcl/components/Application.h"
#include "vcl/components/ClassRegistry.h"
#include "vcl/components/Dialogs.h"
#include "vcl/components/ExtCtrls.h"
#include "vcl/components/Forms.h"
#include "vcl/components/Menus.h"
#include "vcl/components/StdCtrls.h"
#include "vcl/core/FormReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class TTestForm : public Vcl::TForm {
public:
    using Vcl::TForm::TForm;

    Vcl::TEdit* Field = nullptr;
    Vcl::TButton* Go = nullptr;
    Vcl::TButton* Stop = nullptr;
    Vcl::TTimer* Ticker = nullptr;
    Vcl::TPopupMenu* Menu = nullptr;
    Vcl::TMenuItem* First = nullptr;
    Vcl::TMenuItem* Second = nullptr;
    Vcl::TSaveDialog* Saver = nullptr;

    void GoClick(Vcl::TObject*) { Log.push_back("GoClick"); }
    void TickerTimer(Vcl::TObject*);
    void FirstClick(Vcl::TObject*) { Log.push_back("FirstClick"); }
    void SecondClick(Vcl::TObject*) { Log.push_back("SecondClick"); }

    std::vector<std::string> Log;
    // What a tick does besides writing itself down.
    std::function<void()> OnTick;

    VCL_DECLARE_CLASS
};

// Edit first in the layout but last in the tab order; Stop shares Go's tab
// order and was created after it; Stop has a font of its own.
inline constexpr const char* TestLayout = R"(object TestForm: TTestForm
  Left = 10
  Top = 20
  Width = 300
  Height = 200
  Caption = 'Test'
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  PopupMenu = Menu
  object Field: TEdit
    Left = 1
    Top = 2
    Width = 30
    Height = 40
    Text = 'abc'
    TabOrder = 2
  end
  object Go: TButton
    Left = 50
    Top = 2
    Width = 60
    Height = 20
    Caption = 'Go'
    TabOrder = 0
    OnClick = GoClick
  end
  object Stop: TButton
    Left = 120
    Top = 2
    Width = 60
    Height = 20
    Caption = 'Stop'
    Font.Height = -32
    TabOrder = 0
  end
  object Ticker: TTimer
    Enabled = False
    Interval = 30
    OnTimer = TickerTimer
  end
  object Menu: TPopupMenu
    object First: TMenuItem
      Caption = '&First'
      OnClick = FirstClick
    end
    object Second: TMenuItem
      Caption = 'Second'
      Enabled = False
      OnClick = SecondClick
    end
  end
  object Saver: TSaveDialog
    DefaultExt = 'png'
    Filter = 'PNG picture (*.png)|*.png|SVG picture|*.svg|Any|*.png;*.svg'
    FilterIndex = 2
    InitialDir = '/home/user/Pictures'
    Options = [ofOverwritePrompt]
    Title = 'Save as'
  end
end
)";

class TComponentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform().Reset();
        Form = std::make_unique<TTestForm>(nullptr);
        Vcl::ReadComponent(*Form, TestLayout, Vcl::RegisteredClasses());
    }
    void TearDown() override
    {
        Form.reset();
        Platform().Reset();
    }

    static TestSupport::TRecordingPlatform& Platform() { return TestSupport::TRecordingPlatform::Instance(); }
    // The calls that name `peer`, in order.
    static std::vector<std::string> CallsOf(const std::vector<std::string>& calls, const std::string& peer)
    {
        std::vector<std::string> of;
        for (const std::string& call : calls)
            if (call.rfind(peer + " ", 0) == 0)
                of.push_back(call);
        return of;
    }

    std::unique_ptr<TTestForm> Form;
};

// The application connected for one test, so that it shows errors in the
// platform's box, and let go after it, whatever the test asserted.
struct TConnectedApplication {
    TConnectedApplication() { Vcl::Application->Initialize(); }
    ~TConnectedApplication() { Vcl::Application->Shutdown(); }
    TConnectedApplication(const TConnectedApplication&) = delete;
    TConnectedApplication& operator=(const TConnectedApplication&) = delete;
};
