// The pattern field with a mebibyte in it against the same field with 100
// characters, each as the program's window has it (the layer's own editor)
// and as the same window built in plain Qt has it (Qt's line edit, which the
// layer used before): a click, a key typed at the end, a selection by key,
// and selecting all and pasting over it. Each operation is measured with the
// event loop run until its repaint is done. A last pair of rows gives what
// the field costs in memory for a mebibyte.

#include "bench/PlainWindow.h"
#include "vcl/qt/Peers.h"
#include "vcl/qt/edit/EditWidget.h"
#include "bench/Ratios.h"

#include "vcl/components/Application.h"
#include "vcl/components/Forms.h"
#include "app/Unit1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTextLayout>

#include <malloc.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr std::size_t Mebibyte = std::size_t{1} << 20;
constexpr std::size_t Hundred = 100;

std::string PatternText(std::size_t size)
{
    std::minstd_rand random(1);
    std::string text(size, ' ');
    for (char& c : text)
        c = "1234"[random() % 4];
    return text;
}

void Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The field of the program's own window: the layer's editor.
struct LayerField {
    static QWidget* Field() { return Vcl::WidgetOf(*Form1->Edit1); }
    static void SetText(const std::string& text) { Form1->Edit1->SetText(text); }
};

// The same field in the window built in plain Qt, as the layer set it up
// before: Qt's line edit, text put in with the caret at its start.
// Made after the application and gone before it.
std::unique_ptr<Bench::TPlainWindow> PlainWindow;

struct QtLineEdit {
    static Bench::TPlainWindow& Window() { return *PlainWindow; }
    static QWidget* Field() { return Window().Edit1; }
    static void SetText(const std::string& text)
    {
        Window().Edit1->setText(QString::fromStdString(text));
        Window().Edit1->setCursorPosition(0);
    }
};

template <std::size_t Size>
struct Text {
    static const std::string& Value()
    {
        static const std::string text = PatternText(Size);
        return text;
    }
};
using Mebi = Text<Mebibyte>;
using Short = Text<Hundred>;

// The field's worst case: a mebibyte of combining accents, which take no
// width, so every stretch laid out is as long as the layer lets it be.
struct Marks {
    static const std::string& Value()
    {
        static const std::string text = [] {
            std::string marks;
            while (marks.size() + 2 <= Mebibyte)
                marks += "\xCC\x81";
            return marks;
        }();
        return text;
    }
};

// The field shown, focused and holding the text, its view at the start;
// null, and the benchmark skipped, if its window never shows.
template <typename Editor, typename Content>
QWidget* Prepare(benchmark::State& state)
{
    QWidget* field = Editor::Field();
    field->window()->show();
    field->window()->activateWindow();
    if (!QTest::qWaitForWindowExposed(field->window())) {
        state.SkipWithError("the window never showed");
        return nullptr;
    }
    field->setFocus();
    Editor::SetText(Content::Value());
    QGuiApplication::clipboard()->setText(QString::fromStdString(Content::Value()));
    Settle();
    return field;
}

void Key(QWidget* field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(field, key, modifiers);
    Settle();
}

// Clicks alternate between two places, so that each moves the caret.
template <typename Editor, typename Content>
void BM_Click(benchmark::State& state)
{
    QWidget* field = Prepare<Editor, Content>(state);
    if (!field)
        return;
    int x = 300;
    for (auto _ : state) {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(x, field->height() / 2));
        Settle();
        x = x == 300 ? 700 : 300;
    }
}

// One key at the end: a digit, then Backspace taking it back, and so on.
template <typename Editor, typename Content>
void BM_KeyAtEnd(benchmark::State& state)
{
    QWidget* field = Prepare<Editor, Content>(state);
    if (!field)
        return;
    Key(field, Qt::Key_End);
    bool typed = false;
    for (auto _ : state) {
        Key(field, typed ? Qt::Key_Backspace : Qt::Key_4);
        typed = !typed;
    }
}

// Shift+Home selecting everything from the end, then End letting it go.
template <typename Editor, typename Content>
void BM_SelectByKey(benchmark::State& state)
{
    QWidget* field = Prepare<Editor, Content>(state);
    if (!field)
        return;
    Key(field, Qt::Key_End);
    bool selected = false;
    for (auto _ : state) {
        if (selected)
            Key(field, Qt::Key_End);
        else
            Key(field, Qt::Key_Home, Qt::ShiftModifier);
        selected = !selected;
    }
}

// What the field's worst case is held against: one line of as many combining
// accents as the field ever lays out at once to place a point (four times the
// most it shows), in the field's font, laid out as the field lays out a
// stretch. A key at the end of the mebibyte of accents costs a few such
// layouts however long the text, and however cheap the rest of a key has
// become: held against the key in 100 characters, its ratio grew as that got
// faster, with the worst case itself unchanged.
void BM_LayOutMostMeasuredMarks(benchmark::State& state)
{
    const QString marks(4 * Vcl::TEditWidget::MostShownCharacters, QChar(0x0301));
    const QFont font = LayerField::Field()->font();
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    for (auto _ : state) {
        QTextLayout layout(marks, font);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        benchmark::DoNotOptimize(layout.lineAt(0).naturalTextWidth());
    }
}

// Ctrl+A and Ctrl+V: the whole text replaced by the same text pasted.
template <typename Editor, typename Content>
void BM_SelectAllAndPaste(benchmark::State& state)
{
    QWidget* field = Prepare<Editor, Content>(state);
    if (!field)
        return;
    for (auto _ : state) {
        Key(field, Qt::Key_A, Qt::ControlModifier);
        Key(field, Qt::Key_V, Qt::ControlModifier);
    }
}

#define FIELD_BENCHMARKS(Editor)                                                                                       \
    BENCHMARK_TEMPLATE(BM_Click, Editor, Mebi)->Unit(benchmark::kMillisecond);                                         \
    BENCHMARK_TEMPLATE(BM_Click, Editor, Short)->Unit(benchmark::kMillisecond);                                        \
    BENCHMARK_TEMPLATE(BM_KeyAtEnd, Editor, Mebi)->Unit(benchmark::kMillisecond);                                      \
    BENCHMARK_TEMPLATE(BM_KeyAtEnd, Editor, Short)->Unit(benchmark::kMillisecond);                                     \
    BENCHMARK_TEMPLATE(BM_SelectByKey, Editor, Mebi)->Unit(benchmark::kMillisecond);                                   \
    BENCHMARK_TEMPLATE(BM_SelectByKey, Editor, Short)->Unit(benchmark::kMillisecond);                                  \
    BENCHMARK_TEMPLATE(BM_SelectAllAndPaste, Editor, Mebi)->Unit(benchmark::kMillisecond);                             \
    BENCHMARK_TEMPLATE(BM_SelectAllAndPaste, Editor, Short)->Unit(benchmark::kMillisecond)

FIELD_BENCHMARKS(LayerField);
BENCHMARK_TEMPLATE(BM_Click, LayerField, Marks)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_KeyAtEnd, LayerField, Marks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutMostMeasuredMarks)->Unit(benchmark::kMillisecond);
FIELD_BENCHMARKS(QtLineEdit);

double HeapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / static_cast<double>(Mebibyte);
}

double ResidentMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// What the field holds on to beyond its 100-character state once a mebibyte
// went in and was clicked, typed at, selected, copied and pasted over: the
// text, its undo history, the clipboard's copy and whatever the field keeps
// to show it. One pass; the figures are counters, not times.
template <typename Editor>
void BM_MebibyteMemory(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget* field = Prepare<Editor, Short>(state);
        if (!field)
            return;
        QGuiApplication::clipboard()->clear();
        Settle();
        malloc_trim(0);
        const double heap = HeapMiB();
        const double resident = ResidentMiB();
        Editor::SetText(Mebi::Value());
        Settle();
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(500, field->height() / 2));
        Key(field, Qt::Key_End);
        Key(field, Qt::Key_4);
        Key(field, Qt::Key_Home, Qt::ShiftModifier);
        Key(field, Qt::Key_C, Qt::ControlModifier);
        Key(field, Qt::Key_V, Qt::ControlModifier);
        malloc_trim(0);
        state.counters["heap_MiB"] = HeapMiB() - heap;
        state.counters["resident_MiB"] = ResidentMiB() - resident;
        Editor::SetText(Short::Value());
        QGuiApplication::clipboard()->clear();
        Settle();
    }
}
BENCHMARK_TEMPLATE(BM_MebibyteMemory, LayerField)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_MebibyteMemory, QtLineEdit)->Iterations(1)->Unit(benchmark::kMillisecond);

// Each mebibyte row against its 100-character row (how much the size costs),
// and the line edit's mebibyte row against the layer's (before against after).
constexpr std::array Pairings{
    Bench::TPairing{"BM_Click<LayerField, Mebi>", "BM_Click<LayerField, Short>", Bench::TGoal::AtMost, 2.0},
    Bench::TPairing{"BM_KeyAtEnd<LayerField, Mebi>", "BM_KeyAtEnd<LayerField, Short>", Bench::TGoal::AtMost, 2.0},
    Bench::TPairing{"BM_SelectByKey<LayerField, Mebi>", "BM_SelectByKey<LayerField, Short>", Bench::TGoal::AtMost, 2.0},
    Bench::TPairing{"BM_SelectAllAndPaste<LayerField, Mebi>", "BM_SelectAllAndPaste<LayerField, Short>",
                    Bench::TGoal::AtMost, 20.0},
    Bench::TPairing{"BM_Click<LayerField, Marks>", "BM_Click<LayerField, Short>", Bench::TGoal::AtMost, 20.0},
    Bench::TPairing{"BM_KeyAtEnd<LayerField, Marks>", "BM_LayOutMostMeasuredMarks", Bench::TGoal::AtMost, 5.0},
    Bench::TPairing{"BM_Click<QtLineEdit, Mebi>", "BM_Click<LayerField, Mebi>", Bench::TGoal::AtLeast, 10.0},
    Bench::TPairing{"BM_KeyAtEnd<QtLineEdit, Mebi>", "BM_KeyAtEnd<LayerField, Mebi>", Bench::TGoal::AtLeast, 10.0},
    Bench::TPairing{"BM_SelectByKey<QtLineEdit, Mebi>", "BM_SelectByKey<LayerField, Mebi>", Bench::TGoal::AtLeast,
                    10.0},
    Bench::TPairing{"BM_SelectAllAndPaste<QtLineEdit, Mebi>", "BM_SelectAllAndPaste<LayerField, Mebi>",
                    Bench::TGoal::AtLeast, 10.0},
};

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Vcl::Application->Initialize();
    Vcl::Application->CreateForm(Form1);
    Form1->Show();
    PlainWindow = std::make_unique<Bench::TPlainWindow>();
    Settle();
    const int result = Bench::RunWithRatios(argc, argv, Pairings);
    PlainWindow.reset();
    Vcl::Application->Shutdown();
    return result;
}
