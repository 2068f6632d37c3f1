# Run by the dist target (cmake/Package.cmake): puts the package's files into a new folder
# DIR under the names users see, writes SHA256SUMS for them there and zips them as ZIP.
# The sources are DLL, CHECKER, GUIDE, GUIDE_HTML (scripts/guide-html writes it from GUIDE)
# and INSTALL_TEXT.
cmake_minimum_required(VERSION 3.25)
set(names Tarvimo.dll tarvimo-check.exe user-guide.zh-CN.md user-guide.zh-CN.html 安装说明.txt)
set(sources ${DLL} ${CHECKER} ${GUIDE} ${GUIDE_HTML} ${INSTALL_TEXT})
set(texts user-guide.zh-CN.md user-guide.zh-CN.html 安装说明.txt)

# The texts users read go out in Windows' own form: CR LF line ends, and UTF-8 with a
# byte-order mark. Older Notepad shows a text with line feeds alone as one line, and one
# without the mark in the ANSI code page.
string(ASCII 239 187 191 bom)
function(write_windows_text path text)
    string(REGEX REPLACE "^${bom}" "" text "${text}")
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${path} "${bom}${text}")
endfunction()

file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
set(sums "")
foreach(name source IN ZIP_LISTS names sources)
    if(name IN_LIST texts)
        file(READ ${source} text)
        write_windows_text(${DIR}/${name} "${text}")
    else()
        file(COPY_FILE ${source} ${DIR}/${name})
    endif()
    file(SHA256 ${DIR}/${name} sum)
    string(APPEND sums "${sum}  ${name}\n")
endforeach()
# SHA256SUMS as sha256sum writes it, for sha256sum -c: with a mark, it would take the first
# line for no checksum line, skip that file and still pass.
file(WRITE ${DIR}/SHA256SUMS "${sums}")

# In a UTF-8 locale the zip stores the Chinese name as UTF-8 and says so, which Windows reads.
get_filename_component(zipDir ${ZIP} DIRECTORY)
file(MAKE_DIRECTORY ${zipDir})
file(REMOVE ${ZIP})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
            ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip -- ${names} SHA256SUMS
    WORKING_DIRECTORY ${DIR}
    COMMAND_ERROR_IS_FATAL ANY)
