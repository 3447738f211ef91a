# Writes the C++ table of resources: cmake -DOUTPUT=<file.cpp>
# -DRESOURCES=NAME=file|NAME=file -P embed-resources.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" resources "${RESOURCES}")
set(definitions "")
set(entries "")
set(index 0)
foreach(resource IN LISTS resources)
  string(FIND "${resource}" "=" equals)
  string(SUBSTRING "${resource}" 0 ${equals} name)
  math(EXPR start "${equals} + 1")
  string(SUBSTRING "${resource}" ${start} -1 file)
  file(READ ${file} bytes HEX)
  string(LENGTH "${bytes}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(APPEND definitions "const unsigned char Resource${index}[] = {${bytes}0};\n")
  string(APPEND entries "    {\"${name}\", {reinterpret_cast<const char*>(Resource${index}), ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Written by the build from the program's resource files.
#include \"vcl/web/Resources.h\"

namespace {
${definitions}
const Vcl::Web::TEmbeddedResource Resources[] = {
${entries}};
} // namespace

std::span<const Vcl::Web::TEmbeddedResource> Vcl::Web::EmbeddedResources() { return Resources; }
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
