/*
 * Turns the parsed value of a layout property into a C++ value by asking its variant for one
 * alternative. A mismatch ends in BadValue, which throws, so no null pointer is dereferenced after
 * the check. Integers go through ReadInteger, while booleans and colour names go through ReadEnum,
 * which matches names exactly, case included.
 */
#include "vcl/core/PropertyValues.h"

namespace Vcl {

void BadValue(const TFormProperty& property, const std::string& what)
{
    throw EReadError(property.Value.Line, property.Name, "invalid value for property " + property.Name + ": " + what);
}

std::int64_t ReadInteger(const TFormProperty& property, std::int64_t min, std::int64_t max)
{
    const auto* value = std::get_if<std::int64_t>(&property.Value.Value);
    if (!value)
        BadValue(property, "expected an integer");
    if (*value < min || *value > max)
        BadValue(property, std::to_string(*value) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
    return *value;
}

int ReadInt(const TFormProperty& property, int min, int max)
{
    // The cast loses nothing: both bounds are ints and ReadInteger has already held the value
    // between them.
    return static_cast<int>(ReadInteger(property, min, max));
}

const std::string& ReadString(const TFormProperty& property)
{
    const auto* value = std::get_if<std::string>(&property.Value.Value);
    if (!value)
        BadValue(property, "expected a quoted string");
    // The reference points into property, so it must not outlive it.
    return *value;
}

const std::string& ReadIdent(const TFormProperty& property)
{
    const auto* value = std::get_if<TFormIdent>(&property.Value.Value);
    if (!value)
        BadValue(property, "expected a name");
    return value->Name;
}

bool ReadBoolean(const TFormProperty& property)
{
    static constexpr TIdentValue<bool> Booleans[] = {{false, "False"}, {true, "True"}};
    return ReadEnum<bool>(property, Booleans);
}

namespace {

constexpr std::int64_t MostPlainColor = 0xFFFFFF;

} // namespace

TColor ReadColor(const TFormProperty& property)
{
    // The integer 16777215 passes and 16777216 throws; a value that is not an integer must be a
    // colour name.
    if (std::holds_alternative<std::int64_t>(property.Value.Value))
        return static_cast<TColor>(ReadInteger(property, 0, MostPlainColor));
    return ReadEnum(property, ColorNames());
}

} // namespace Vcl
