// What one press of Generisi costs on the Windows platform part while the
// pattern field holds a long text: the real window from TFORM1, its Edit1
// given the initial pattern, a '0' (which ends what is drawn) and digits up
// to the length asked, then Button1 clicked as the scroll ticks click it.
// The drawing is the initial pattern's whatever the length, so what differs
// from a short field is only what reading the field costs.
//
//   upcbars_long_pattern_field.exe [characters [rounds]]   default 100000 9
//
// Prints "name value" lines: the characters the field holds, then the
// median, lowest and highest of the rounds' mean microseconds a click.

#include "vcl/components/Application.h"
#include "vcl/components/StdCtrls.h"
#include "app/Unit1.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int ClicksPerRound = 300;

std::string LongPattern(std::size_t characters)
{
    std::string text = "1112323234124124";
    text += '0';
    unsigned state = 12345;
    while (text.size() < characters) {
        state = state * 1103515245u + 12345u;
        text += static_cast<char>('0' + (state >> 16) % 10);
    }
    text.resize(characters);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const long characters = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100000;
    const long rounds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 9;
    if (characters < 17 || rounds < 1) {
        std::fprintf(stderr, "usage: upcbars_long_pattern_field [characters (17 or more) [rounds]]\n");
        return 2;
    }
    std::vector<double> means;
    try {
        Vcl::Application->Initialize();
        Vcl::Application->CreateForm(Form1);
        Form1->Edit1->SetText(LongPattern(static_cast<std::size_t>(characters)));
        if (Form1->Edit1->Text().size() != static_cast<std::size_t>(characters)) {
            std::fprintf(stderr, "upcbars_long_pattern_field: the field did not take the whole text\n");
            return 1;
        }
        Form1->Button1->Click();
        for (long round = 0; round < rounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            for (int click = 0; click < ClicksPerRound; ++click)
                Form1->Button1->Click();
            const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
            means.push_back(spent.count() / ClicksPerRound);
        }
    } catch (const Vcl::Exception& exception) {
        std::fprintf(stderr, "upcbars_long_pattern_field: %s\n", exception.Message().c_str());
        return 1;
    }
    std::sort(means.begin(), means.end());
    std::printf("characters %ld\n", characters);
    std::printf("click_us_median %.1f\n", means[means.size() / 2]);
    std::printf("click_us_min %.1f\n", means.front());
    std::printf("click_us_max %.1f\n", means.back());
    return 0;
}
