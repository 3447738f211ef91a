// Streaming a layout into components, with small fixture classes instead of
// the window's: every name the classes do not publish and every value of the
// wrong kind must fail with EReadError naming its line and name, and a layout
// that fits must reach the components in the order the format promises.

#include "vcl/core/FormReader.h"
#include "vcl/core/Fonts.h"
#include "vcl/core/PropertyValues.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Vcl;
using TestSupport::PrintTo; // a table row prints as its name

// What the fixture components were told, in order.
std::vector<std::string> Journal;

// Notes which property of which component is set, and whether outside
// loading, then stores the value.
template <class T, class V>
void Record(const TComponent& component, const char* property, T& member, V&& value)
{
    // The name is read at the time of the call, so an entry such as Gauge1.Size also shows that
    // the component had its name before its properties were set. A setter called outside loading
    // leaves a longer entry, which makes the exact comparison of the journal fail.
    Journal.push_back(component.Name() + "." + property + (component.IsLoading() ? "" : " outside loading"));
    member = std::forward<V>(value);
}

class TGauge : public TComponent {
public:
    using TComponent::TComponent;

    // The starting values differ from those in Layout (0 against 42, true against False, clBlack
    // against clBtnFace), so a setter that was not called shows up as a wrong value.
    int Size = 0;
    std::string Label;
    bool Visible = true;
    TColor Color = clBlack;
    TFontCharset Charset = DEFAULT_CHARSET;
    TFontStyles Style = 0;
    TNotifyEvent OnPoke;
    TComponent* Parent = nullptr;

    void SetSize(int size) { Record(*this, "Size", Size, size); }
    void SetLabel(const std::string& label) { Record(*this, "Label", Label, label); }
    void SetVisible(bool visible) { Record(*this, "Visible", Visible, visible); }
    void SetColor(TColor color) { Record(*this, "Color", Color, color); }
    void SetCharset(TFontCharset charset) { Record(*this, "Font.Charset", Charset, charset); }
    void SetStyle(TFontStyles style) { Record(*this, "Font.Style", Style, style); }
    void SetOnPoke(TNotifyEvent handler) { Record(*this, "OnPoke", OnPoke, std::move(handler)); }
    void SetParentComponent(TComponent* parent) override { Parent = parent; }

    void Loaded() override
    {
        TComponent::Loaded();
        Journal.push_back(Name() + " loaded");
    }

    VCL_DECLARE_CLASS
};

// Fills a field of its base class.
class TBigGauge : public TGauge {
public:
    using TGauge::TGauge;
    int Scale = 1;
    void SetScale(int scale) { Record(*this, "Scale", Scale, scale); }
    VCL_DECLARE_CLASS
};

// Keeps no journal: SetLit() and SetParentComponent() store their argument directly and Loaded()
// is not overridden. The journal expected from Layout therefore has no entry for Lamp1.
class TLamp : public TComponent {
public:
    using TComponent::TComponent;
    bool Lit = false;
    TComponent* Holder = nullptr;
    void SetLit(bool lit) { Lit = lit; }
    void SetParentComponent(TComponent* parent) override { Holder = parent; }
    VCL_DECLARE_CLASS
};

// The root: a component, not a form, with the fields and the method its
// layout names.
class TPanel : public TComponent {
public:
    using TComponent::TComponent;

    // The reader fills these two pointers from the objects of the same name. The components belong
    // to the panel as their owner, so nothing here deletes them.
    TGauge* Gauge1 = nullptr;
    TLamp* Lamp1 = nullptr;
    std::string Caption;
    std::vector<TObject*> Pokes;
    bool FieldsFilledWhenLoaded = false;

    void SetCaption(const std::string& caption) { Record(*this, "Caption", Caption, caption); }
    void Gauge1Poke(TObject* Sender) { Pokes.push_back(Sender); }

    void Loaded() override
    {
        TComponent::Loaded();
        // The panel is loaded before the components it holds, so true here means the fields were
        // filled before the first Loaded() of the layout.
        FieldsFilledWhenLoaded = Gauge1 && Lamp1;
        Journal.push_back(Name() + " loaded");
    }

    VCL_DECLARE_CLASS
};

// Each row ties a published name to the kind of value it takes and to the setter that gets it.
// AsInt carries its inclusive range, so 100 fits Size and 101 does not. Font.Charset and
// Font.Style are plain names with a dot in them; TGauge has no font object behind them.
const TPropInfo GaugeProperties[] = {
    Property<AsInt<0, 100>, &TGauge::SetSize>("Size"),
    Property<AsString, &TGauge::SetLabel>("Label"),
    Property<AsBoolean, &TGauge::SetVisible>("Visible"),
    Property<AsColor, &TGauge::SetColor>("Color"),
    Property<AsEnum<CharsetNames>, &TGauge::SetCharset>("Font.Charset"),
    Property<AsSet<FontStyleNames>, &TGauge::SetStyle>("Font.Style"),
    Property<AsEvent, &TGauge::SetOnPoke>("OnPoke"),
};
// Lists just what TBigGauge adds. Size, Label and the rest are found through TGauge, which its
// class definition names as the base.
const TPropInfo BigGaugeProperties[] = {Property<AsInt<1, 10>, &TBigGauge::SetScale>("Scale")};
const TPropInfo LampProperties[] = {Property<AsBoolean, &TLamp::SetLit>("Lit")};
const TPropInfo PanelProperties[] = {Property<AsString, &TPanel::SetCaption>("Caption")};
// An object in the layout must match one of these names and the class of that field, and each
// field must be filled by the end. Lamp2 has no field, and a TGauge does not fit Lamp1.
const TFieldInfo PanelFields[] = {VCL_PUBLISHED_FIELD(TPanel, Gauge1), VCL_PUBLISHED_FIELD(TPanel, Lamp1)};
const TMethodInfo PanelMethods[] = {VCL_PUBLISHED_METHOD(TPanel, Gauge1Poke)};

// The second argument gives the base class, through which inherited properties are found. TPanel
// has no Create function, because the fixture builds the root itself and the reader fills it in.
VCL_DEFINE_CLASS(TGauge, TComponent, .Create = &CreateInstance<TGauge>, .Properties = GaugeProperties)
VCL_DEFINE_CLASS(TBigGauge, TGauge, .Create = &CreateInstance<TBigGauge>, .Properties = BigGaugeProperties)
VCL_DEFINE_CLASS(TLamp, TComponent, .Create = &CreateInstance<TLamp>, .Properties = LampProperties)
VCL_DEFINE_CLASS(TPanel, TComponent, .Properties = PanelProperties, .Fields = PanelFields, .Methods = PanelMethods)

// The classes a layout may create; TPanel is not among them.
std::array<const TClassInfo*, 3> Classes()
{
    return {&TGauge::StaticClassInfo(), &TBigGauge::StaticClassInfo(), &TLamp::StaticClassInfo()};
}

const std::string Layout = R"(object Panel1: TPanel
  Caption = 'Dials'
  object Gauge1: TBigGauge
    Size = 42
    Label = 'Fuel'
    Visible = False
    Color = clBtnFace
    Font.Charset = EASTEUROPE_CHARSET
    Font.Style = [fsBold, fsItalic]
    OnPoke = Gauge1Poke
    Scale = 3
  end
  object Lamp1: TLamp
    Lit = True
  end
end
)";

class TFormReaderTest : public ::testing::Test {
protected:
    // Journal is shared by the tests in this program, so entries left by an earlier test would
    // otherwise spoil the comparison.
    void SetUp() override { Journal.clear(); }
    void Read(const std::string& layout)
    {
        const auto classes = Classes();
        ReadComponent(Panel, layout, classes);
    }
    TPanel Panel{nullptr};
};

TEST_F(TFormReaderTest, LayoutFillsTheRootItsFieldsAndTheirProperties)
{
    Read(Layout);
    EXPECT_EQ(Panel.Name(), "Panel1");
    EXPECT_EQ(Panel.Caption, "Dials");
    ASSERT_EQ(Panel.ComponentCount(), 2);
    EXPECT_EQ(Panel.Components(0), Panel.Gauge1);
    EXPECT_EQ(Panel.Components(1), Panel.Lamp1);

    const TGauge& gauge = *Panel.Gauge1;
    EXPECT_EQ(&gauge.ClassType(), &TBigGauge::StaticClassInfo()) << "a derived class fills its base's field";
    EXPECT_EQ(gauge.Name(), "Gauge1");
    EXPECT_EQ(gauge.Owner(), &Panel);
    EXPECT_EQ(gauge.Parent, &Panel);
    EXPECT_EQ(gauge.Size, 42);
    EXPECT_EQ(gauge.Label, "Fuel");
    EXPECT_FALSE(gauge.Visible);
    EXPECT_EQ(gauge.Color, clBtnFace);
    EXPECT_EQ(gauge.Charset, EASTEUROPE_CHARSET);
    EXPECT_EQ(gauge.Style, fsBold | fsItalic);
    EXPECT_EQ(static_cast<const TBigGauge&>(gauge).Scale, 3);
    EXPECT_TRUE(Panel.Lamp1->Lit);

    // An assertion rather than an expectation, so that an unset handler is not called on the next
    // line.
    ASSERT_TRUE(gauge.OnPoke);
    gauge.OnPoke(Panel.Lamp1);
    EXPECT_EQ(Panel.Pokes, std::vector<TObject*>{Panel.Lamp1}) << "the event calls the root's method";
}

// Setters only record while loading; Loaded() runs once everything named
// exists, holders before what they hold.
TEST_F(TFormReaderTest, PropertiesAreSetWhileLoadingAndLoadedRunsAfterwardsInLayoutOrder)
{
    Read(Layout);
    EXPECT_EQ(Journal, (std::vector<std::string>{"Panel1.Caption", "Gauge1.Size", "Gauge1.Label", "Gauge1.Visible",
                                                 "Gauge1.Color", "Gauge1.Font.Charset", "Gauge1.Font.Style",
                                                 "Gauge1.OnPoke", "Gauge1.Scale", "Panel1 loaded", "Gauge1 loaded"}));
    EXPECT_TRUE(Panel.FieldsFilledWhenLoaded);
    for (const TComponent* component :
         {static_cast<const TComponent*>(&Panel), static_cast<const TComponent*>(Panel.Gauge1),
          static_cast<const TComponent*>(Panel.Lamp1)})
        EXPECT_FALSE(component->IsLoading()) << component->Name();
}

TEST_F(TFormReaderTest, MalformedTextIsTheParsersError)
{
    EXPECT_THROW(Read("object Panel1: TPanel\n  Caption = \nend\n"), EParserError);
    EXPECT_TRUE(Journal.empty()) << "nothing is set from a layout that does not parse";
}

struct TBrokenLayout {
    const char* Name;
    std::string Find; // text of Layout to replace
    std::string Replace;
    // Counted in the edited text, at the place of the fault: moving the value of Size down a line
    // gives 5, the line of the value, not 4.
    int Line;
    // The name the error blames: the unknown class, component, property or method itself, or, for
    // a bad value, the property.
    std::string ErrorName;
    std::string Message; // part of the error's message
};

class TBrokenLayoutTest : public TFormReaderTest, public ::testing::WithParamInterface<TBrokenLayout> {};

TEST_P(TBrokenLayoutTest, RaisesReadErrorWithLineAndName)
{
    const TBrokenLayout& broken = GetParam();
    std::string layout = Layout;
    const std::size_t at = layout.find(broken.Find);
    // A row whose text is no longer in Layout must stop here, since replace() throws
    // std::out_of_range for npos.
    ASSERT_NE(at, std::string::npos) << broken.Find;
    layout.replace(at, broken.Find.size(), broken.Replace);
    try {
        Read(layout);
        FAIL() << "the layout loaded";
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Line(), broken.Line) << error.what();
        EXPECT_EQ(error.Name(), broken.ErrorName) << error.what();
        const std::string message = error.what();
        // Searching backwards from position 0 can match just at the start, so a result of 0 means
        // the message begins with the line number.
        EXPECT_EQ(message.rfind("line " + std::to_string(broken.Line) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(broken.Message), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    UnknownNames, TBrokenLayoutTest,
    ::testing::Values(
        TBrokenLayout{"UnknownClass", "Gauge1: TBigGauge", "Gauge1: TDial", 3, "TDial", "unknown class TDial"},
        TBrokenLayout{"RootClassIsNotCreatedByName", "Lamp1: TLamp", "Lamp1: TPanel", 13, "TPanel",
                      "unknown class TPanel"},
        TBrokenLayout{"LayoutOfAnotherRoot", "Panel1: TPanel", "Panel1: TBoard", 1, "TBoard",
                      "the layout is of class TBoard, not TPanel"},
        TBrokenLayout{"UnknownProperty", "Size = 42", "Sise = 42", 4, "Sise", "TBigGauge has no property Sise"},
        TBrokenLayout{"PropertyOfADerivedClassOnItsBase", "Gauge1: TBigGauge", "Gauge1: TGauge", 11, "Scale",
                      "TGauge has no property Scale"},
        TBrokenLayout{"UnknownRootProperty", "Caption = 'Dials'", "Title = 'Dials'", 2, "Title",
                      "TPanel has no property Title"},
        TBrokenLayout{"ComponentWithNoField", "Lamp1: TLamp", "Lamp2: TLamp", 13, "Lamp2", "TPanel has no field Lamp2"},
        TBrokenLayout{"FieldOfAnotherClass", "Lamp1: TLamp", "Lamp1: TGauge", 13, "Lamp1",
                      "field Lamp1 of TPanel holds a TLamp, not a TGauge"},
        TBrokenLayout{"SecondComponentOfOneName", "Lamp1: TLamp", "Gauge1: TLamp", 13, "Gauge1",
                      "a second component named Gauge1"},
        TBrokenLayout{"FieldLeftEmpty", "  object Lamp1: TLamp\n    Lit = True\n  end\n", "", 1, "Lamp1",
                      "no component fills field Lamp1 of TPanel"},
        TBrokenLayout{"NestedComponent", "    Lit = True\n", "    object Lamp9: TLamp\n    end\n", 14, "Lamp9",
                      "Lamp1 cannot hold component Lamp9"},
        TBrokenLayout{"EventNamingNoMethod", "OnPoke = Gauge1Poke", "OnPoke = Gauge1Prod", 10, "Gauge1Prod",
                      "TPanel has no method Gauge1Prod for OnPoke"}),
    TestSupport::CaseName);

// The property names here are known and the text parses, but the values do not suit the property.
// Colour 16777216 is 2 to the power of 24, one more than the highest 24-bit value. A boolean or an
// event wants a bare name, so 0 is no boolean and a quoted method name is no event.
INSTANTIATE_TEST_SUITE_P(
    WrongKinds, TBrokenLayoutTest,
    ::testing::Values(
        TBrokenLayout{"StringForInteger", "Size = 42", "Size = '42'", 4, "Size",
                      "invalid value for property Size: expected an integer"},
        TBrokenLayout{"IntegerAboveItsRange", "Size = 42", "Size = 101", 4, "Size", "101 is outside 0..100"},
        TBrokenLayout{"IntegerBelowItsRange", "Size = 42", "Size = -1", 4, "Size", "-1 is outside 0..100"},
        TBrokenLayout{"ValueOnTheNextLine", "Size = 42", "Size =\n      '42'", 5, "Size", "expected an integer"},
        TBrokenLayout{"NameForString", "Label = 'Fuel'", "Label = Fuel", 5, "Label", "expected a quoted string"},
        TBrokenLayout{"IntegerForBoolean", "Visible = False", "Visible = 0", 6, "Visible", "expected a name"},
        TBrokenLayout{"UnknownBoolean", "Visible = False", "Visible = Maybe", 6, "Visible",
                      "'Maybe' is not one of its values"},
        TBrokenLayout{"UnknownColour", "Color = clBtnFace", "Color = clBtnFaces", 7, "Color",
                      "'clBtnFaces' is not one of its values"},
        TBrokenLayout{"ColourAbove24Bits", "Color = clBtnFace", "Color = 16777216", 7, "Color",
                      "16777216 is outside 0..16777215"},
        TBrokenLayout{"StringForColour", "Color = clBtnFace", "Color = 'red'", 7, "Color", "expected a name"},
        TBrokenLayout{"UnknownCharset", "EASTEUROPE_CHARSET", "NO_CHARSET", 8, "Font.Charset",
                      "'NO_CHARSET' is not one of its values"},
        TBrokenLayout{"UnknownSetMember", "[fsBold, fsItalic]", "[fsBold, fsWobbly]", 9, "Font.Style",
                      "'fsWobbly' is not one of its members"},
        TBrokenLayout{"NameForSet", "[fsBold, fsItalic]", "fsBold", 9, "Font.Style", "expected a set such as []"},
        TBrokenLayout{"StringForEvent", "OnPoke = Gauge1Poke", "OnPoke = 'Gauge1Poke'", 10, "OnPoke",
                      "expected a name"},
        TBrokenLayout{"IntegerForEvent", "OnPoke = Gauge1Poke", "OnPoke = 1", 10, "OnPoke", "expected a name"}),
    TestSupport::CaseName);

// Objects nested in objects: a rack holds lamps, as a menu holds its items,
// and the root names one of them in a property before it exists.
class TRack : public TComponent {
public:
    using TComponent::TComponent;
    // Lets a lamp or a class derived from it stand inside, and refuses others, another rack
    // included.
    bool CanHold(const TClassInfo& child) const override { return child.InheritsFrom(TLamp::StaticClassInfo()); }
    VCL_DECLARE_CLASS
};

class TShelf : public TComponent {
public:
    using TComponent::TComponent;
    TRack* Rack1 = nullptr;
    TLamp* Lamp1 = nullptr;
    TLamp* Lamp2 = nullptr;
    TLamp* Spotlight = nullptr;
    bool SpotlightSetWhileLoading = false;
    void SetSpotlight(TLamp* lamp)
    {
        Spotlight = lamp;
        // Taken at the call, because by the time the test can look, loading is over.
        SpotlightSetWhileLoading = IsLoading();
    }
    VCL_DECLARE_CLASS
};

// The class given here limits the reference: naming Rack1, which exists, still fails because it is
// not a TLamp.
const TPropInfo ShelfProperties[] = {ReferenceProperty<TLamp, &TShelf::SetSpotlight>("Spotlight")};
const TFieldInfo ShelfFields[] = {VCL_PUBLISHED_FIELD(TShelf, Rack1), VCL_PUBLISHED_FIELD(TShelf, Lamp1),
                                  VCL_PUBLISHED_FIELD(TShelf, Lamp2)};

VCL_DEFINE_CLASS(TRack, TComponent, .Create = &CreateInstance<TRack>)
VCL_DEFINE_CLASS(TShelf, TComponent, .Properties = ShelfProperties, .Fields = ShelfFields)

const std::string ShelfLayout = R"(object Shelf1: TShelf
  Spotlight = Lamp2
  object Rack1: TRack
    object Lamp1: TLamp
      Lit = True
    end
    object Lamp2: TLamp
    end
  end
end
)";

void ReadShelf(TShelf& shelf, const std::string& layout)
{
    const std::array<const TClassInfo*, 2> classes{&TRack::StaticClassInfo(), &TLamp::StaticClassInfo()};
    ReadComponent(shelf, layout, classes);
}

TEST(FormReaderNesting, NestedObjectsBelongToTheRootAndStandInTheirHolder)
{
    TShelf shelf(nullptr);
    ReadShelf(shelf, ShelfLayout);
    // Three, not one: the lamps are nested in the rack in the text but owned by the root, like the
    // rack itself. Owner and holder are separate relations, which the loop below checks for both
    // lamps.
    ASSERT_EQ(shelf.ComponentCount(), 3);
    EXPECT_EQ(shelf.Components(0), shelf.Rack1);
    EXPECT_EQ(shelf.Components(1), shelf.Lamp1);
    EXPECT_EQ(shelf.Components(2), shelf.Lamp2);
    for (TLamp* lamp : {shelf.Lamp1, shelf.Lamp2}) {
        EXPECT_EQ(lamp->Owner(), &shelf) << lamp->Name();
        EXPECT_EQ(lamp->Holder, shelf.Rack1) << lamp->Name();
    }
    EXPECT_TRUE(shelf.Lamp1->Lit);
    EXPECT_EQ(shelf.Spotlight, shelf.Lamp2) << "named before it was created";
    EXPECT_TRUE(shelf.SpotlightSetWhileLoading) << "set before Loaded() runs";
}

TEST(FormReaderNesting, BadNestingsAndReferencesNameTheirLine)
{
    struct TCase {
        std::string Find, Replace;
        int Line;
        std::string Name, Message;
    };
    const TCase cases[] = {
        {"    object Lamp2: TLamp\n    end\n", "    object Rack2: TRack\n    end\n", 7, "Rack2",
         "Rack1 cannot hold component Rack2"},
        {"      Lit = True\n", "      object Lamp3: TLamp\n      end\n", 5, "Lamp3",
         "Lamp1 cannot hold component Lamp3"},
        {"object Lamp2: TLamp", "object Lamp3: TLamp", 7, "Lamp3", "TShelf has no field Lamp3"},
        {"Spotlight = Lamp2", "Spotlight = Lamp9", 2, "Lamp9", "no component named Lamp9 for Spotlight"},
        {"Spotlight = Lamp2", "Spotlight = Rack1", 2, "Rack1", "Spotlight names Rack1, a TRack, not a TLamp"},
        {"Spotlight = Lamp2", "Spotlight = Shelf1", 2, "Shelf1", "no component named Shelf1"},
        {"Spotlight = Lamp2", "Spotlight = 'Lamp2'", 2, "Spotlight", "expected a name"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Replace);
        std::string layout = ShelfLayout;
        // Find must occur in ShelfLayout: without a match find() gives npos and replace() throws
        // std::out_of_range.
        layout.replace(layout.find(c.Find), c.Find.size(), c.Replace);
        // A new shelf for each case, so that what a failed read left behind does not reach the
        // next one.
        TShelf shelf(nullptr);
        try {
            ReadShelf(shelf, layout);
            // Unlike FAIL(), this does not return from the test, so the remaining cases still run.
            ADD_FAILURE() << "the layout loaded";
        } catch (const EReadError& error) {
            EXPECT_EQ(error.Line(), c.Line) << error.what();
            EXPECT_EQ(error.Name(), c.Name) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
    }
}

} // namespace
