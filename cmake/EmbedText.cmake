# Writes INPUT's bytes as a C++ source defining the std::string_view qv::detail::${SYMBOL}.
# A missing input embeds the empty text, so a tree without the file still builds.
if(EXISTS ${INPUT})
    file(READ ${INPUT} hex HEX)
else()
    set(hex "")
endif()
get_filename_component(source_name ${INPUT} NAME)
string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUTPUT}.tmp
    "// Generated from ${source_name}; do not edit.\n"
    "#include <string_view>\n"
    "namespace qv::detail {\n"
    "static const char kBytes[] = {${bytes} '\\0'};\n"
    "extern const std::string_view ${SYMBOL}(kBytes, sizeof(kBytes) - 1);\n"
    "}\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
