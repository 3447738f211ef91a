#include "FormStream.h"

namespace Vcl {

EFormError::EFormError(int line, std::string name, const std::string& message)
    : Exception("line " + std::to_string(line) + ": " + message), Line_(line), Name_(std::move(name))
{
}

TFormObject ReadFormStream(std::string_view)
{
    throw EParserError(1, "", "the form-stream reader is not built yet");
}

} // namespace Vcl
