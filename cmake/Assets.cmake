# Build-time assets: the stage database compiled into the program, the scene files, and the
# generated pictures. Everything lands in the build tree; nothing generated goes into git.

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

# Scene layouts and the files they include, copied with their folders so a build tree is self-contained.
file(GLOB_RECURSE QV_SCENE_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets/scenes
    ${CMAKE_SOURCE_DIR}/assets/scenes/*.json)
set(QV_SCENE_OUTPUTS)
foreach(scene ${QV_SCENE_FILES})
    add_custom_command(
        OUTPUT ${QV_ASSET_DIR}/scenes/${scene}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/scenes/${scene}
                ${QV_ASSET_DIR}/scenes/${scene}
        DEPENDS ${CMAKE_SOURCE_DIR}/assets/scenes/${scene})
    list(APPEND QV_SCENE_OUTPUTS ${QV_ASSET_DIR}/scenes/${scene})
endforeach()

# Generated pictures: the art generator draws them from Debian's fonts.
file(GLOB QV_ARTGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/artgen/*.cpp)
add_executable(artgen ${QV_ARTGEN_SOURCES})
target_link_libraries(artgen PRIVATE qv_rules PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
set(QV_ART_STAMP ${QV_ASSET_DIR}/images/.stamp)
add_custom_command(
    OUTPUT ${QV_ART_STAMP}
    COMMAND artgen ${QV_ASSET_DIR}/images
    COMMAND ${CMAKE_COMMAND} -E touch ${QV_ART_STAMP}
    DEPENDS artgen
    COMMENT "Drawing the game's pictures")

add_custom_target(qv_assets ALL DEPENDS ${QV_SCENE_OUTPUTS} ${QV_ART_STAMP})
