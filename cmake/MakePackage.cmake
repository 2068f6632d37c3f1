# Run by the dist target (cmake/Package.cmake): puts the package's files into a new folder
# DIR under the names users see, writes SHA256SUMS for them there and zips them as ZIP.
# The sources are DLL, CHECKER, GUIDE and INSTALL_TEXT.
set(names Tarvimo.dll tarvimo-check.exe user-guide.zh-CN.md 安装说明.txt)
set(sources ${DLL} ${CHECKER} ${GUIDE} ${INSTALL_TEXT})

file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
set(sums "")
foreach(name source IN ZIP_LISTS names sources)
    file(COPY_FILE ${source} ${DIR}/${name})
    file(SHA256 ${DIR}/${name} sum)
    string(APPEND sums "${sum}  ${name}\n")
endforeach()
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
