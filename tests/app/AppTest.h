#pragma once
// TForm1 as its layout builds it on the recording platform part: no display,
// no event loop, the same on every platform. What a user does is done
// through the peers the recording platform keeps (a press, a tick, a right
// click, a menu entry chosen), and what the window would show is the form's
// canvas, a bitmap of the layout's size.

#include "tests/app/ProgramLayout.h"
#include "tests/support/Form1Fixture.h"
#include "tests/support/PixelRuns.h"
#include "tests/vcl/components/RecordingPlatform.h"

#include "app/Unit1.h"
#include "barcode/Scrolling.h"
#include "vcl/components/Application.h"
#include "vcl/components/FormResource.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using TestSupport::TRun;

// What the recording form's canvas holds where nothing was drawn.
constexpr Vcl::TColor Undrawn = Vcl::clBtnFace;
constexpr Vcl::TColor White = 0xFFFFFF;
constexpr Vcl::TColor Black = 0x000000;

class TForm1Test : public TestSupport::TForm1Fixture {
protected:
    void BeforeForm() override
    {
        Platform().Reset();
        Platform().Resources["TFORM1"] = ProgramLayout();
        Vcl::Application->Initialize();
    }
    void AfterForm() override
    {
        Vcl::Application->Shutdown();
        Platform().Reset();
    }

    static TestSupport::TRecordingPlatform& Platform() { return TestSupport::TRecordingPlatform::Instance(); }

    // The peer of one of the form's components. The recording platform names
    // peers by kind and order of creation ("Button2"), and the layout creates
    // the form's components in the order the form lists them.
    template <class TKind>
    TestSupport::TPeerRecord& PeerOf(const TKind& component, const std::string& kind)
    {
        int n = 0;
        for (int i = 0; i < Form->ComponentCount(); ++i) {
            if (dynamic_cast<const TKind*>(Form->Components(i)))
                ++n;
            if (Form->Components(i) == &component)
                return Platform().Peer(kind + std::to_string(n));
        }
        throw std::out_of_range(component.Name() + " is none of the form's components");
    }
    TestSupport::TPeerRecord& PeerOf(const Vcl::TEdit& edit) { return PeerOf(edit, "Edit"); }
    TestSupport::TPeerRecord& PeerOf(const Vcl::TButton& button) { return PeerOf(button, "Button"); }

    // A user's press of a button, a tick of the timer, as the platform part
    // delivers them.
    void Press(const Vcl::TButton& button) { PeerOf(button).Button->Clicked(); }
    TestSupport::TPeerRecord& TimerPeer() { return PeerOf(*Form->Timer1, "Timer"); }
    void Tick() { TimerPeer().Timer->Tick(); }

    const Vcl::TBitmapDevice& Canvas() { return dynamic_cast<const Vcl::TBitmapDevice&>(Form->Canvas().Device()); }
    std::vector<TRun> Row(int y, int to = 600) { return TestSupport::RowRuns(Canvas(), y, 0, to); }
    // The calls since the last Take naming the peer `name`.
    static std::vector<std::string> CallsOf(const std::string& name)
    {
        std::vector<std::string> of;
        for (const std::string& call : Platform().Take())
            if (call.rfind(name + " ", 0) == 0)
                of.push_back(call);
        return of;
    }
};
