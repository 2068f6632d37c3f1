# The Windows files come out byte for byte the same from any clone at any path: no build
# path in the code or its debug information, no link time stamp, archives without dates,
# owners or modes. Unused code and data are dropped at the link.
add_compile_options(-ffunction-sections -fdata-sections
                    # The last match wins: the build folder may lie inside the source folder.
                    -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
add_link_options(-Wl,--gc-sections -Wl,--no-insert-timestamp)
foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
endforeach()
