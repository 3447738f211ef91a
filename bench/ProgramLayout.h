#pragma once
// The program's layout as the floors build it by hand: the rectangles, texts
// and fonts of the form and its controls, read from app/Unit1.dfm (the file
// the program carries as TFORM1) through the layer's own parser. A floor thus
// builds what the program shows and cannot go stale when the layout changes.

#include <string>
#include <vector>

namespace Bench {

struct TControlLayout {
    std::string Name;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int FontPixels = 0; // the character height a negative Font.Height gives
    std::string Text; // the Caption of a form or a button, the Text of a field
    int TabOrder = 0;
};

struct TProgramLayout {
    TControlLayout Form;
    TControlLayout Edit1; // the width pattern
    TControlLayout Edit2; // the digits
    TControlLayout Button1; // "Generisi"
    TControlLayout Button2; // "<<<<<"
    TControlLayout Button3; // "UPC u trake"
    int TimerInterval = 0; // Timer1, milliseconds

    // The five controls by their TabOrder.
    std::vector<const TControlLayout*> InTabOrder() const;
};

// Read once; a layout without what a floor needs is a Vcl::Exception naming
// the object and the property.
const TProgramLayout& ProgramLayout();

} // namespace Bench
