/*
 * Publishes the test form's fields and handlers under the names its layout uses, and logs timer
 * ticks.
 */
#include "tests/vcl/components/TestForm.h"

void TTestForm::TickerTimer(Vcl::TObject*)
{
    // Logged before OnTick runs, so a tick whose OnTick throws still counts in Log.
    Log.push_back("Tick");
    if (OnTick)
        OnTick();
}

namespace {

const Vcl::TFieldInfo Fields[] = {
    VCL_PUBLISHED_FIELD(TTestForm, Field),  VCL_PUBLISHED_FIELD(TTestForm, Go),
    VCL_PUBLISHED_FIELD(TTestForm, Stop),   VCL_PUBLISHED_FIELD(TTestForm, Ticker),
    VCL_PUBLISHED_FIELD(TTestForm, Menu),   VCL_PUBLISHED_FIELD(TTestForm, First),
    VCL_PUBLISHED_FIELD(TTestForm, Second), VCL_PUBLISHED_FIELD(TTestForm, Saver),
};

// Stop has no OnClick in the layout, so no handler is listed for it.
const Vcl::TMethodInfo Methods[] = {
    VCL_PUBLISHED_METHOD(TTestForm, GoClick),
    VCL_PUBLISHED_METHOD(TTestForm, TickerTimer),
    VCL_PUBLISHED_METHOD(TTestForm, FirstClick),
    VCL_PUBLISHED_METHOD(TTestForm, SecondClick),
};

} // namespace

VCL_DEFINE_CLASS(TTestForm, Vcl::TForm, .Fields = Fields, .Methods = Methods)
