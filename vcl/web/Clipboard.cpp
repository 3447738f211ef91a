/*
 * Hands pictures and files from program memory to the browser by wrapping their bytes in Blobs.
 * PutOnClipboard can fail in two ways: it throws at once where the page has no clipboard for
 * pictures, while a refusal by the browser comes after it has returned and goes to Application's
 * ShowException. Download clicks a temporary link to a Blob URL, with a type taken from the file
 * name's suffix.
 */
#include "vcl/web/Clipboard.h"

#include "vcl/components/Application.h"
#include "vcl/web/Dom.h"

#include <emscripten/val.h>

namespace Vcl::Web {

namespace {

// A Blob of the bytes, copied out of the program's memory.
val MakeBlob(std::string_view data, const char* type)
{
    const val view(emscripten::typed_memory_view(data.size(), reinterpret_cast<const unsigned char*>(data.data())));
    val parts = val::array();
    // A Uint8Array built from another typed array copies its elements, so the Blob does not depend
    // on program memory that may be freed or moved later.
    parts.call<void>("push", val::global("Uint8Array").new_(view));
    val options = val::object();
    options.set("type", std::string(type));
    return val::global("Blob").new_(parts, options);
}

bool ClipboardTakes(const char* type)
{
    const val item = val::global("ClipboardItem");
    // Without a supports method there is nothing to ask, so only PNG is assumed.
    if (item["supports"].isUndefined())
        return std::string(type) == "image/png";
    return item.call<bool>("supports", std::string(type));
}

std::string ReasonOf(const val& error)
{
    if (error.isUndefined() || error.isNull())
        return "the browser gave no reason";
    if (!error["message"].isUndefined()) {
        const std::string message = error["message"].as<std::string>();
        const std::string name = error["name"].isUndefined() ? std::string() : error["name"].as<std::string>();
        // The bare name "Error" tells the user nothing and is left out; a more telling one goes in
        // front, as in "NotAllowedError: " and the message.
        return name.empty() || name == "Error" ? message : name + ": " + message;
    }
    return val::global("String")(error).as<std::string>();
}

void Refused(const std::string& reason) { Application->ShowException(Exception("Cannot copy the picture: " + reason)); }

std::string SuffixType(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    std::string suffix = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // Only ASCII letters are lowered, so Map.PNG gives image/png; a name without a dot ends as
    // application/octet-stream.
    for (char& c : suffix)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (suffix == "png")
        return "image/png";
    if (suffix == "svg")
        return "image/svg+xml";
    return "application/octet-stream";
}

} // namespace

void PutOnClipboard(const TPicture& picture)
{
    const val clipboard = val::global("navigator")["clipboard"];
    if (clipboard.isUndefined() || val::global("ClipboardItem").isUndefined())
        throw Exception("Cannot copy the picture: this browser gives the page no clipboard for pictures "
                        "(it needs a secure page: https or this computer)");
    // Both forms go into one ClipboardItem as alternatives of the same picture, not as two items.
    val types = val::object();
    types.set("image/png", MakeBlob(picture.Png(), "image/png"));
    if (ClipboardTakes("image/svg+xml"))
        types.set("image/svg+xml", MakeBlob(picture.Svg(), "image/svg+xml"));
    val items = val::array();
    items.call<void>("push", val::global("ClipboardItem").new_(types));
    WhenSettled(clipboard.call<val>("write", items), [](bool fulfilled, const val& value) {
        if (!fulfilled)
            Refused(ReasonOf(value));
    });
}

void Download(const std::string& fileName, std::string_view data)
{
    // Both separators count: out\map.svg and out/map.svg are each offered as map.svg.
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const val url = val::global("URL").call<val>("createObjectURL", MakeBlob(data, SuffixType(name).c_str()));
    val link = MakeElement("a");
    link.set("href", url);
    link.set("download", name);
    link["style"].set("display", std::string("none"));
    Document()["body"].call<void>("appendChild", link);
    link.call<void>("click");
    link.call<void>("remove");
    // The browser reads the object's bytes when it starts the download,
    // after this returns; a minute is long past that.
    val::global("setTimeout")(val::global("URL")["revokeObjectURL"].call<val>("bind", val::global("URL"), url), 60000);
}

} // namespace Vcl::Web
