#pragma once
// A form layout's text, edited and read by object and property name, so that
// a test states which property it changes and where each control stands
// instead of counting characters or writing the values again. The lines are
// found with the program's own parser, so an edit of something the layout
// does not have fails the test rather than going unnoticed. Each property is
// taken to stand on one line, as the program's layout writes them.

#include "vcl/core/FormText.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace TestSupport {

class TLayoutText {
public:
    explicit TLayoutText(std::string text) : Text_(std::move(text)) {}
    const std::string& Text() const { return Text_; }

    // Gives object's property the value, written as the layout writes it
    // (45, 'text', [fsBold], clBtnFace). A property the object does not have
    // yet is added after its last one. Returns the line of the property.
    int Set(std::string_view object, std::string_view property, std::string_view value)
    {
        const Vcl::TFormObject tree = Vcl::ParseFormText(Text_);
        const Vcl::TFormObject& found = Find(tree, object);
        const std::string line = Indent(found) + std::string(property) + " = " + std::string(value);
        if (const Vcl::TFormProperty* existing = FindProperty(found, property)) {
            ReplaceLine(existing->Line, line);
            return existing->Line;
        }
        const int after = found.Properties.empty() ? found.Line : found.Properties.back().Line;
        InsertLine(after + 1, line);
        return after + 1;
    }

    // Takes object's property out of the layout; returns the line it stood on.
    int Remove(std::string_view object, std::string_view property)
    {
        const Vcl::TFormObject tree = Vcl::ParseFormText(Text_);
        const Vcl::TFormProperty* existing = FindProperty(Find(tree, object), property);
        if (!existing) {
            ADD_FAILURE() << object << " has no property " << property << " to remove";
            return 0;
        }
        EraseLine(existing->Line);
        return existing->Line;
    }

private:
    // The object named name, the root or one nested at any depth.
    static const Vcl::TFormObject& Find(const Vcl::TFormObject& object, std::string_view name)
    {
        if (const Vcl::TFormObject* found = FindIn(object, name))
            return *found;
        ADD_FAILURE() << "the layout has no object " << name;
        return object;
    }

    static const Vcl::TFormObject* FindIn(const Vcl::TFormObject& object, std::string_view name)
    {
        if (object.Name == name)
            return &object;
        for (const Vcl::TFormObject& child : object.Children)
            if (const Vcl::TFormObject* found = FindIn(child, name))
                return found;
        return nullptr;
    }

    static const Vcl::TFormProperty* FindProperty(const Vcl::TFormObject& object, std::string_view name)
    {
        for (const Vcl::TFormProperty& property : object.Properties)
            if (property.Name == name)
                return &property;
        return nullptr;
    }

    // Of the object's properties: the first one's, or two more than its header's.
    std::string Indent(const Vcl::TFormObject& object) const
    {
        const int line = object.Properties.empty() ? object.Line : object.Properties.front().Line;
        const std::string_view text = LineText(line);
        std::string indent(text.substr(0, text.find_first_not_of(" \t")));
        if (object.Properties.empty())
            indent += "  ";
        return indent;
    }

    // Offset of the start of line (1-based); one past the end for the line
    // after the last.
    std::size_t LineStart(int line) const
    {
        std::size_t at = 0;
        for (int i = 1; i < line; ++i) {
            at = Text_.find('\n', at);
            if (at == std::string::npos)
                return Text_.size();
            ++at;
        }
        return at;
    }

    std::string_view LineText(int line) const
    {
        const std::size_t start = LineStart(line);
        const std::size_t end = Text_.find('\n', start);
        return std::string_view(Text_).substr(start, end == std::string::npos ? std::string::npos : end - start);
    }

    void ReplaceLine(int line, const std::string& text)
    {
        const std::size_t start = LineStart(line);
        Text_.replace(start, LineText(line).size(), text);
    }

    void InsertLine(int line, const std::string& text) { Text_.insert(LineStart(line), text + "\n"); }

    void EraseLine(int line)
    {
        const std::size_t start = LineStart(line);
        Text_.erase(start, LineStart(line + 1) - start);
    }

    std::string Text_;
};

// Where a control stands, as its layout's Left, Top, Width and Height say.
struct TLayoutBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TLayoutBounds&, const TLayoutBounds&) = default;
    friend std::ostream& operator<<(std::ostream& os, const TLayoutBounds& b)
    {
        return os << "(" << b.Left << ", " << b.Top << ", " << b.Width << ", " << b.Height << ")";
    }
};

// The bounds of the root and of every object nested in it that has any, by name.
inline std::map<std::string, TLayoutBounds> LayoutBounds(std::string_view layout)
{
    std::map<std::string, TLayoutBounds> bounds;
    const auto gather = [&](const auto& self, const Vcl::TFormObject& object) -> void {
        TLayoutBounds b;
        bool any = false;
        for (const Vcl::TFormProperty& property : object.Properties) {
            const auto* value = std::get_if<std::int64_t>(&property.Value.Value);
            int* into = property.Name == "Left"     ? &b.Left
                        : property.Name == "Top"    ? &b.Top
                        : property.Name == "Width"  ? &b.Width
                        : property.Name == "Height" ? &b.Height
                                                    : nullptr;
            if (into && value) {
                *into = static_cast<int>(*value);
                any = true;
            }
        }
        if (any)
            bounds[object.Name] = b;
        for (const Vcl::TFormObject& child : object.Children)
            self(self, child);
    };
    gather(gather, Vcl::ParseFormText(layout));
    return bounds;
}

} // namespace TestSupport
