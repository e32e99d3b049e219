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

struct TablePlace {
    std::uint32_t offset, length;
};

// Where each table of one face lies in the file: a collection lists where each face's own table directory
// starts. Empty when the file does not read as a font.
std::map<hb_tag_t, TablePlace> ListTables(std::ifstream& in, unsigned index) {
    std::map<hb_tag_t, TablePlace> tables;
    unsigned char head[12];
    if (!ReadAt(in, 0, head, sizeof head)) return tables;
    std::uint64_t directory = 0;
    if (BigEndian(head, 4) == HB_TAG('t', 't', 'c', 'f')) {
        unsigned char entry[4];
        if (index >= BigEndian(head + 8, 4) || !ReadAt(in, 12 + 4ull * index, entry, 4)) return tables;
        directory = BigEndian(entry, 4);
        if (!ReadAt(in, directory, head, sizeof head)) return tables;
    }
    const std::uint32_t count = BigEndian(head + 4, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        unsigned char record[16];
        if (!ReadAt(in, directory + 12 + 16ull * i, record, sizeof record)) return {};
        tables[BigEndian(record, 4)] = {BigEndian(record + 8, 4), BigEndian(record + 12, 4)};
    }
    return tables;
}

// One face of a font file, its tables read when HarfBuzz first asks for them: only the tables shaping uses
// are ever in memory, once each. HarfBuzz asks for some missing tables at every shaping (Graphite's), so
// the directory is read once and a missing table answered from it.
class FaceSource {
  public:
    FaceSource(std::string file, unsigned index) : file_(std::move(file)), index_(index) {}
    ~FaceSource() {
        for (auto& [tag, blob] : read_)
            hb_blob_destroy(blob);
    }
    FaceSource(const FaceSource&) = delete;
    FaceSource& operator=(const FaceSource&) = delete;

    // A new reference to the table; null (which HarfBuzz takes as a missing table) when the face has none
    // or the file no longer reads.
    hb_blob_t* Table(hb_tag_t tag) {
        if (!listed_) {
            listed_ = true;
            std::ifstream in(file_, std::ios::binary);
            if (in) places_ = ListTables(in, index_);
        }
        const auto place = places_.find(tag);
        if (place == places_.end()) return nullptr;
        auto [it, added] = read_.try_emplace(tag, nullptr);
        if (added) it->second = Read(place->second);
        return it->second ? hb_blob_reference(it->second) : nullptr;
    }

  private:
    hb_blob_t* Read(TablePlace place) const {
        std::ifstream in(file_, std::ios::binary);
        auto* bytes = static_cast<unsigned char*>(std::malloc(std::max<std::uint32_t>(place.length, 1)));
        if (!bytes || !in || !ReadAt(in, place.offset, bytes, place.length)) {
            std::free(bytes);
            return nullptr;
        }
        return hb_blob_create(reinterpret_cast<const char*>(bytes), place.length, HB_MEMORY_MODE_WRITABLE,
                              bytes, std::free);
    }

    const std::string file_;
    const unsigned index_;
    bool listed_ = false;
    std::map<hb_tag_t, TablePlace> places_;
    std::map<hb_tag_t, hb_blob_t*> read_;
};

// One face per file and face index, kept for the whole run: the chain has a handful of files. At exit the
// list lets go of them; a font still open keeps its face until it closes.
struct SharedFaces {
    std::map<std::pair<std::string, unsigned>, hb_face_t*> faces;
    ~SharedFaces() {
        for (auto& [key, face] : faces)
            hb_face_destroy(face);
    }
};

hb_face_t* SharedFace(const std::string& file, unsigned index) {
    static SharedFaces shared;
    auto [it, added] = shared.faces.try_emplace({file, index}, nullptr);
    if (added) {
        it->second = hb_face_create_for_tables(
            [](hb_face_t*, hb_tag_t tag, void* source) {
                return static_cast<FaceSource*>(source)->Table(tag);
            },
            new FaceSource(file, index), [](void* source) { delete static_cast<FaceSource*>(source); });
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
    // SDL_ttf calling here means HarfBuzz is loaded, so this is never null; were it, text would show
    // nothing rather than the program crash.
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
