# Puts the page, the manifest and the icons beside the program's loader and
# WebAssembly in SITE, and writes the service worker, whose cache is named
# after a digest of every file, so that a changed site replaces what browsers
# kept of the last one.
#   cmake -DSITE=<dir> -DTEMPLATES=<vcl/web/site> -DICONS=<a-192.png>|<a-512.png>
#         -DNAME=<name> -DDESCRIPTION=<text> -P make-site.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" icons "${ICONS}")

set(names index.html manifest.webmanifest)
set(ICON_LINKS "")
set(ICONS "")
foreach(icon IN LISTS icons)
  string(REGEX MATCH "[0-9]+\\.png$" size "${icon}")
  string(REPLACE ".png" "" size "${size}")
  file(COPY_FILE ${icon} ${SITE}/icon-${size}.png ONLY_IF_DIFFERENT)
  list(APPEND names icon-${size}.png)
  if(ICONS)
    string(APPEND ICONS ",")
  endif()
  string(APPEND ICONS "\n    { \"src\": \"icon-${size}.png\", \"sizes\": \"${size}x${size}\", \"type\": \"image/png\" }")
  if(size STREQUAL "192")
    string(APPEND ICON_LINKS "<link rel=\"icon\" type=\"image/png\" sizes=\"192x192\" href=\"icon-192.png\">\n"
                             "<link rel=\"apple-touch-icon\" href=\"icon-192.png\">\n")
  endif()
endforeach()
if(ICONS)
  string(APPEND ICONS "\n  ")
endif()
configure_file(${TEMPLATES}/index.html.in ${SITE}/index.html @ONLY)
configure_file(${TEMPLATES}/manifest.webmanifest.in ${SITE}/manifest.webmanifest @ONLY)

list(APPEND names upcbars.js upcbars.wasm)
set(digest_input "")
foreach(name IN LISTS names)
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND digest_input "${name} ${sum}\n")
endforeach()
string(SHA256 digest "${digest_input}")
string(SUBSTRING ${digest} 0 16 digest)
set(CACHE_NAME "upcbars-${digest}")
list(JOIN names "', '" quoted)
set(FILES "'./', '${quoted}'")
configure_file(${TEMPLATES}/sw.js.in ${SITE}/sw.js @ONLY)
