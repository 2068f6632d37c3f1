# The package users install: its name, from the project's version, and where it is made.
# scripts/package builds it from a clean build; cmake/MakePackage.cmake says what it holds.
# The debug information of its programs stays beside it, for reading crash addresses.
set(TARVIMO_PACKAGE_NAME Tarvimo-${PROJECT_VERSION}-win32)
set(TARVIMO_DIST_DIR ${PROJECT_SOURCE_DIR}/build/dist)

add_custom_target(dist
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/guide-html ${PROJECT_SOURCE_DIR}/docs/user-guide.zh-CN.md
            ${CMAKE_BINARY_DIR}/user-guide.zh-CN.html
    COMMAND ${CMAKE_COMMAND}
            -D DIR=${CMAKE_BINARY_DIR}/${TARVIMO_PACKAGE_NAME}
            -D ZIP=${TARVIMO_DIST_DIR}/${TARVIMO_PACKAGE_NAME}.zip
            -D DLL=$<TARGET_FILE:Tarvimo>
            -D CHECKER=$<TARGET_FILE:tarvimo-check>
            -D GUIDE=${PROJECT_SOURCE_DIR}/docs/user-guide.zh-CN.md
            -D GUIDE_HTML=${CMAKE_BINARY_DIR}/user-guide.zh-CN.html
            -D INSTALL_TEXT=${PROJECT_SOURCE_DIR}/docs/install.zh-CN.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/MakePackage.cmake
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Tarvimo>.debug
            $<TARGET_FILE:tarvimo-check>.debug ${TARVIMO_DIST_DIR}
    COMMAND ${CMAKE_COMMAND} -E echo "package: ${TARVIMO_DIST_DIR}/${TARVIMO_PACKAGE_NAME}.zip"
    VERBATIM)
add_dependencies(dist Tarvimo tarvimo-check)
