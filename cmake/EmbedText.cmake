# Writes INPUT's bytes as a C++ source defining qv::detail::kBuiltinStageText.
# A missing input embeds the empty text, so a tree without a database still builds.
if(EXISTS ${INPUT})
    file(READ ${INPUT} hex HEX)
else()
    set(hex "")
endif()
string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUTPUT}.tmp
    "// Generated from data/TileStageDB.csv; do not edit.\n"
    "#include <string_view>\n"
    "namespace qv::detail {\n"
    "static const char kBytes[] = {${bytes} '\\0'};\n"
    "extern const std::string_view kBuiltinStageText(kBytes, sizeof(kBytes) - 1);\n"
    "}\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
