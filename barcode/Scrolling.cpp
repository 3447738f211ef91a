#include "barcode/Scrolling.h"

#include <limits>

namespace Barcode {

std::int32_t StartX = 0;

void BeginScrolling(Vcl::TCanvas& canvas)
{
    StartX = ScrollStartX;
    canvas.Pen().SetColor(StartBlockColor);
    canvas.Brush().SetColor(StartBlockColor);
    canvas.Rectangle(StartBlock.Left, StartBlock.Top, StartBlock.Right, StartBlock.Bottom);
}

void ScrollStep()
{
    // After about 745 days of scrolling the next step would overflow.
    if (StartX > std::numeric_limits<std::int32_t>::min())
        --StartX;
}

} // namespace Barcode
