# Build-time assets: the stage database compiled into the program, the scene files, and the
# generated pictures and sounds. Everything lands in the build tree; nothing generated goes into git.

set(QV_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
set(QV_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

# Texts compiled into the program: the stage database and the service configuration.
function(qv_embed_text input symbol)
    get_filename_component(name ${input} NAME_WE)
    set(output ${QV_GENERATED_DIR}/embedded_${name}.cpp)
    set(depends)
    if(EXISTS ${input})
        set(depends ${input})
    endif()
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
                -P ${CMAKE_SOURCE_DIR}/cmake/EmbedText.cmake
        DEPENDS ${depends} ${CMAKE_SOURCE_DIR}/cmake/EmbedText.cmake
        COMMENT "Embedding ${name}")
    set(QV_GENERATED_SOURCES ${QV_GENERATED_SOURCES} ${output} PARENT_SCOPE)
endfunction()
set(QV_GENERATED_SOURCES)
qv_embed_text(${CMAKE_SOURCE_DIR}/data/TileStageDB.csv kBuiltinStageText)
qv_embed_text(${CMAKE_SOURCE_DIR}/config/quorvel.json kBuiltinConfigText)

# The web page takes the native build's assets, packed small (cmake/Web.cmake), and finds them at /assets in
# its own file system.
if(EMSCRIPTEN)
    set(QV_ASSET_DIR /assets)
    return()
endif()

# Scene layouts and the files they include, and the captions and number formats of every language,
# copied with their folders so a build tree is self-contained.
file(GLOB_RECURSE QV_COPIED_ASSETS CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets
    ${CMAKE_SOURCE_DIR}/assets/scenes/*.json ${CMAKE_SOURCE_DIR}/assets/text/*.tsv)
set(QV_COPIED_OUTPUTS)
foreach(asset ${QV_COPIED_ASSETS})
    add_custom_command(
        OUTPUT ${QV_ASSET_DIR}/${asset}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/${asset} ${QV_ASSET_DIR}/${asset}
        DEPENDS ${CMAKE_SOURCE_DIR}/assets/${asset})
    list(APPEND QV_COPIED_OUTPUTS ${QV_ASSET_DIR}/${asset})
endforeach()

# Generated pictures: the art generator draws them from Debian's fonts.
file(GLOB QV_ARTGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/artgen/*.cpp)
add_executable(artgen ${QV_ARTGEN_SOURCES})
target_link_libraries(artgen PRIVATE qv_rules PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
# Optimised in every build, debug ones too: it paints the 76 chapter pictures on each clean build.
target_compile_options(artgen PRIVATE -O2)
set(QV_ART_STAMP ${QV_ASSET_DIR}/images/.stamp)
add_custom_command(
    OUTPUT ${QV_ART_STAMP}
    COMMAND artgen ${QV_ASSET_DIR}/images
    COMMAND ${CMAKE_COMMAND} -E touch ${QV_ART_STAMP}
    DEPENDS artgen
    COMMENT "Drawing the game's pictures")

# Generated sounds: the synthesizer renders the effects and the two tunes, and prints their levels.
file(GLOB QV_SOUNDGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/soundgen/*.cpp)
add_executable(soundgen ${QV_SOUNDGEN_SOURCES})
# Optimised in every build, debug ones too: it renders over two minutes of music on each clean build.
target_compile_options(soundgen PRIVATE -O2)
set(QV_SOUND_STAMP ${QV_ASSET_DIR}/audio/.stamp)
add_custom_command(
    OUTPUT ${QV_SOUND_STAMP}
    COMMAND soundgen ${QV_ASSET_DIR}/audio
    COMMAND ${CMAKE_COMMAND} -E touch ${QV_SOUND_STAMP}
    DEPENDS soundgen
    COMMENT "Rendering the game's sounds")

add_custom_target(qv_assets ALL DEPENDS ${QV_COPIED_OUTPUTS} ${QV_ART_STAMP} ${QV_SOUND_STAMP})
