# The Windows files come out byte for byte the same from any clone at any path: no link
# time stamp, archives without dates, owners or modes, and no build path in the code or its
# debug information. The source and the build folder both read as "." (the last match wins,
# as the build folder may lie inside the source folder), so that the debug information names
# each source file by its path in the source folder. Unused code and data are dropped at the
# link.
add_compile_options(-ffunction-sections -fdata-sections
                    -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
add_link_options(-Wl,--gc-sections -Wl,--no-insert-timestamp)
foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
endforeach()
