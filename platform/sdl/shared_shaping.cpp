#include "platform/sdl/shared_shaping.h"

#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <utility>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace qv::sdl {
namespace {

// Text is laid out and drawn on the drawing thread only (see TextRenderer), so no lock is needed.
const std::string* openingFile = nullptr;
long sharing = 0;

}  // namespace

SharedShaping::SharedShaping(const std::string& file) : file_(file) {
    openingFile = &file_;
}

SharedShaping::~SharedShaping() {
    openingFile = nullptr;
}

long SharedShaping::fontsSharing() {
    return sharing;
}

}  // namespace qv::sdl

#if !defined(__EMSCRIPTEN__)
namespace qv::sdl {
namespace {

struct FaceSource {
    std::string file;
    unsigned index;
};

std::uint32_t BigEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

bool ReadAt(std::ifstream& in, std::uint64_t offset, unsigned char* out, std::size_t n) {
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in.gcount()) == n;
}

// One table of one face, read from the file when HarfBuzz first asks for it: only the tables shaping uses
// are ever in memory, once each. A table the face lacks, or a file that no longer reads, is an empty blob,
// which HarfBuzz takes as a missing table.
hb_blob_t* ReadTable(hb_face_t*, hb_tag_t tag, void* data) {
    const auto& source = *static_cast<const FaceSource*>(data);
    std::ifstream in(source.file, std::ios::binary);
    unsigned char head[12];
    if (tag == HB_TAG_NONE || !in || !ReadAt(in, 0, head, sizeof head)) return nullptr;
    std::uint64_t directory = 0;
    // A collection lists where each face's own table directory starts.
    if (BigEndian(head, 4) == HB_TAG('t', 't', 'c', 'f')) {
        unsigned char entry[4];
        if (source.index >= BigEndian(head + 8, 4) || !ReadAt(in, 12 + 4ull * source.index, entry, 4))
            return nullptr;
        directory = BigEndian(entry, 4);
        if (!ReadAt(in, directory, head, sizeof head)) return nullptr;
    }
    const std::uint32_t tables = BigEndian(head + 4, 2);
    for (std::uint32_t i = 0; i < tables; ++i) {
        unsigned char record[16];
        if (!ReadAt(in, directory + 12 + 16ull * i, record, sizeof record)) return nullptr;
        if (BigEndian(record, 4) != tag) continue;
        const std::uint32_t length = BigEndian(record + 12, 4);
        auto* bytes = static_cast<unsigned char*>(std::malloc(std::max<std::uint32_t>(length, 1)));
        if (!bytes || !ReadAt(in, BigEndian(record + 8, 4), bytes, length)) {
            std::free(bytes);
            return nullptr;
        }
        return hb_blob_create(reinterpret_cast<const char*>(bytes), length, HB_MEMORY_MODE_WRITABLE, bytes,
                              std::free);
    }
    return nullptr;
}

// One face per file and face index, kept for the whole run: the chain has a handful of files.
hb_face_t* SharedFace(const std::string& file, unsigned index) {
    static std::map<std::pair<std::string, unsigned>, hb_face_t*> faces;
    auto [it, added] = faces.try_emplace({file, index}, nullptr);
    if (added) {
        it->second = hb_face_create_for_tables(ReadTable, new FaceSource{file, index},
                                               [](void* source) { delete static_cast<FaceSource*>(source); });
        hb_face_set_index(it->second, index);
    }
    return it->second;
}

}  // namespace
}  // namespace qv::sdl

// SDL_ttf makes each font's shaper through this HarfBuzz call, and offers no way to hand it a face; defined
// here, the program's own definition is the one the library's call reaches, and it calls HarfBuzz's. The
// web build links HarfBuzz into the program itself, where a second definition cannot be, and its fonts are
// subsets of a few hundred kilobytes, so it goes without.
extern "C" hb_font_t* hb_ft_font_create(FT_Face ftFace, hb_destroy_func_t destroy) {
    using Create = hb_font_t* (*)(FT_Face, hb_destroy_func_t);
    static const auto harfbuzz = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "hb_ft_font_create"));
    if (!harfbuzz) return hb_font_get_empty();
    hb_font_t* font = harfbuzz(ftFace, destroy);
    if (!qv::sdl::openingFile || !font) return font;
    hb_face_t* face =
        qv::sdl::SharedFace(*qv::sdl::openingFile, static_cast<unsigned>(ftFace->face_index & 0xFFFF));
    // A face of another font than the one FreeType opened would shape with the wrong glyphs.
    if (face && hb_face_get_glyph_count(face) == static_cast<unsigned>(ftFace->num_glyphs)) {
        hb_font_set_face(font, face);
        ++qv::sdl::sharing;
    }
    return font;
}
#endif
