# Writes OUTPUT, a C++ source holding the compiled catalogues MO_FILES
# (LANGUAGE.mo each, sorted by language) as shipped_catalogues().
set(arrays "")
set(table "")
foreach(mo IN LISTS MO_FILES)
    get_filename_component(language ${mo} NAME_WE)
    string(MAKE_C_IDENTIFIER ${language} id)
    file(READ ${mo} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
    string(APPEND arrays "const unsigned char k_${id}[] = {\n    ${bytes}};\n")
    string(APPEND table "    {\"${language}\", k_${id}},\n")
endforeach()
file(WRITE ${OUTPUT}.new
"// Made by the build from po/*.po; not to be edited.
#include \"i18n/shipped_catalogues.h\"

namespace kestrow::i18n {
namespace {

${arrays}
const ShippedCatalogue kCatalogues[] = {
${table}};

}  // namespace

std::span<const ShippedCatalogue> shipped_catalogues() {
    return kCatalogues;
}

}  // namespace kestrow::i18n
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
