// The browser's viewer for a file (the share picture): the file's bytes in a tab of their own.

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/local/opener.h"

namespace qv::local {

bool StartViewer(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        error = "cannot read " + file.string();
        return false;
    }
    const int opened = EM_ASM_INT(
        {
            var blob = new Blob([HEAPU8.slice($0, $0 + $1)], {
                type:
                    'image/png'
            });
            return window.open(URL.createObjectURL(blob), '_blank') ? 1 : 0;
        },
        bytes.data(), bytes.size());
    if (!opened) error = "the browser did not open a tab for the picture";
    return opened != 0;
}

}  // namespace qv::local
