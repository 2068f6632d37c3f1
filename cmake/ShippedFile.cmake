# Makes a target's file the one users get: its debug information moves to NAME.debug beside
# it, which the stripped file names (by file name only, with a checksum), so that a crash
# address can still be read. objcopy stamps the time it writes a PE file unless
# SOURCE_DATE_EPOCH says otherwise: 0, as the link leaves it.
function(tarvimo_ship_stripped target)
    set(file $<TARGET_FILE_NAME:${target}>)
    set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_OBJCOPY})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${objcopy} --only-keep-debug ${file} ${file}.debug
        COMMAND ${objcopy} --strip-all --add-gnu-debuglink=${file}.debug ${file}
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
        VERBATIM)
endfunction()
