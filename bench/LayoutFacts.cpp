// Prints what the floors and the whole-program measurement take from the
// program's layout, read through the layer's parser (ProgramLayout.h): one
// line per object, tab-separated, name, left, top, width, height, font pixels
// and its caption or text; then the timer's interval and the band's width.
// bench/measure-program reads it rather than reading the layout itself.
//
//   upcbars_layout_facts

#include "bench/BandPixels.h"
#include "bench/ProgramLayout.h"

#include "vcl/core/SysUtils.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s\n", argv[0]);
        return 2;
    }
    try {
        const Bench::TProgramLayout& layout = Bench::ProgramLayout();
        for (const Bench::TControlLayout* control :
             {&layout.Form, &layout.Edit1, &layout.Edit2, &layout.Button1, &layout.Button2, &layout.Button3})
            std::printf("%s\t%d\t%d\t%d\t%d\t%d\t%s\n", control->Name.c_str(), control->Left, control->Top,
                        control->Width, control->Height, control->FontPixels, control->Text.c_str());
        std::printf("Timer1.Interval\t%d\n", layout.TimerInterval);
        std::printf("BandWidth\t%d\n", Bench::BandWidth());
    } catch (const Vcl::Exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
