# The game as a web page (emcmake): only the game itself is built, against libraries built with Emscripten
# into a prefix of their own (scripts/web-deps.sh), and with the assets of the native build packed small
# (scripts/web-assets.sh). No tests, tools or benchmarks: they run natively.

set(QUORVEL_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps" CACHE PATH "Prefix of the Emscripten-built libraries")
set(QUORVEL_NATIVE_ASSETS "${CMAKE_SOURCE_DIR}/build/assets" CACHE PATH "The native build's asset folder")

# The prefix's .pc files and nothing of the machine's; its libraries are found where pkg-config says, which
# Emscripten's toolchain would otherwise look for under its own sysroot.
set(ENV{PKG_CONFIG_LIBDIR} "${QUORVEL_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH "${QUORVEL_WEB_DEPS}")
# The libraries are static: what each links privately is named here too (SDL_ttf's FreeType and HarfBuzz,
# libpng's zlib).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf harfbuzz freetype2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng zlib)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

# nlohmann-json is headers only: the machine's copy, seen through a folder that holds nothing else, so no
# other header of the machine's /usr/include is taken for Emscripten's own.
find_path(QV_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(QV_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${QV_WEB_INCLUDE})
file(CREATE_LINK ${QV_NLOHMANN_INCLUDE}/nlohmann ${QV_WEB_INCLUDE}/nlohmann SYMBOLIC)
# Ahead of Emscripten's libc++ for every target: <coroutine> (platform/web/include). clang then warns that
# the coroutine names it finds are the experimental ones, which is what the folder is for.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/platform/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# EM_ASM's JavaScript names its arguments $0, $1.
add_compile_options(-Wno-dollar-in-identifier-extension)
# clang warns of the `&` that the box-overlap query uses on purpose (as in the fuzz build).
add_compile_options(-Wno-bitwise-instead-of-logical)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${QV_WEB_INCLUDE})

# The game throws and catches (a broken scene file, a broken language table). A routine hands over to the
# one it awaits as a tail call (platform/routine.h), which WebAssembly has as a feature of its own.
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)

# The browser's side of platform/host.h and its viewer for a file in place of the desktop's.
function(qv_web_host sources)
    set(list ${${sources}})
    list(REMOVE_ITEM list ${CMAKE_SOURCE_DIR}/platform/native_host.cpp ${CMAKE_SOURCE_DIR}/platform/local/opener.cpp)
    list(APPEND list ${CMAKE_SOURCE_DIR}/platform/web/web_host.cpp ${CMAKE_SOURCE_DIR}/platform/web/web_opener.cpp)
    set(${sources} ${list} PARENT_SCOPE)
endfunction()

# The page: build-web/index.html (web/shell.html), quorvel.js, quorvel.wasm and quorvel.data (the packed
# assets, mounted at /assets).
function(qv_web_page target)
    set(packed ${CMAKE_BINARY_DIR}/assets)
    set(stamp ${CMAKE_BINARY_DIR}/assets.stamp)  # beside the folder, so it is not packed
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${QUORVEL_NATIVE_ASSETS}/*)
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-assets.sh ${QUORVEL_NATIVE_ASSETS} ${packed}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/scripts/web-assets.sh ${CMAKE_SOURCE_DIR}/scripts/web-assets.py
        COMMENT "Packing the assets for the web")
    add_custom_target(qv_web_assets DEPENDS ${stamp})
    configure_file(${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)

    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/platform/web/page_exports.cpp)
    set_target_properties(${target} PROPERTIES SUFFIX ".js")
    add_dependencies(${target} qv_web_assets)
    set(storage ${CMAKE_SOURCE_DIR}/web/storage.js)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${storage} ${stamp})
    target_link_options(${target} PRIVATE
        -sENVIRONMENT=web
        -sALLOW_MEMORY_GROWTH=1
        -sINITIAL_MEMORY=64MB
        "-sEXPORTED_FUNCTIONS=_main,_quorvel_state,_quorvel_locate"
        "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString"
        # What SDL's sound calls from its JavaScript, which Emscripten's own SDL port would declare; listed in
        # a file, where the library's `$` names reach emcc as they are.
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-library-funcs.json"
        -lidbfs.js
        "SHELL:--pre-js ${storage}"
        "SHELL:--preload-file ${packed}@/assets")
    # Beside each file of the page, its gzip copy, which a server that compresses sends instead
    # (web/serve.mjs does): the download shrinks from about 19 MB to 13 MB, most of it the wasm's.
    set(page ${CMAKE_BINARY_DIR}/quorvel)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND gzip -9 -k -f -n ${page}.js ${page}.wasm ${page}.data
        COMMENT "Compressing the page's files")
endfunction()
