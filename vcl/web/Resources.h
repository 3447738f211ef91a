#pragma once
// The resources a program of the browser build carries (its forms'
// layouts), compiled into it by the build from their files
// (vcl/web/EmbedResources.cmake): each program links one table.

#include <span>
#include <string_view>

namespace Vcl::Web {

struct TEmbeddedResource {
    std::string_view Name;
    std::string_view Data;
};

std::span<const TEmbeddedResource> EmbeddedResources();

} // namespace Vcl::Web
