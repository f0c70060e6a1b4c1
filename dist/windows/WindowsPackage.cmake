# SPDX-License-Identifier: MIT
# The Windows package: a zip of one folder that runs as it stands, with the
# three programs, the Qt libraries and plugins they load (no others), the
# MinGW runtime, Data\MenuConf.ini and the help text.
#   cmake --build build-win --target windows_zip
# NIMBREL_WINDOWS_RUNTIME_DIRS: where a build-tree program finds the Qt and
# MinGW libraries (for the tests' WINEPATH).

set(NIMBREL_QT_PREFIX "${QT6_INSTALL_PREFIX}" CACHE PATH "The Windows Qt prefix")
set(NIMBREL_MINGW_RUNTIME "${NIMBREL_QT_PREFIX}/mingw-runtime" CACHE PATH
    "Folder holding libgcc_s_seh-1.dll, libstdc++-6.dll and libwinpthread-1.dll")
set(NIMBREL_WINDOWS_RUNTIME_DIRS "${NIMBREL_QT_PREFIX}/bin" "${NIMBREL_MINGW_RUNTIME}")

set(qt_libraries Qt6Core Qt6Gui Qt6Widgets Qt6Svg)
# plugin folder / plugin: the platform, the native style, SVG images and icons.
set(qt_plugins platforms/qwindows styles/qwindowsvistastyle imageformats/qsvg
    iconengines/qsvgicon)
set(mingw_libraries libgcc_s_seh-1 libstdc++-6 libwinpthread-1)

set(package_name nimbrel-${PROJECT_VERSION}-win64)
set(stage ${PROJECT_BINARY_DIR}/package/${package_name})
set(zip ${PROJECT_BINARY_DIR}/${package_name}.zip)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/package)

set(copy_commands
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/Data
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:nimbrel> $<TARGET_FILE:nimbrel-lookup>
            $<TARGET_FILE:nimbrel-resolver> ${stage}/
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/dist/windows/Data/MenuConf.ini ${stage}/Data/
    COMMAND ${CMAKE_COMMAND} -E copy ${NIMBREL_HELP_DOCUMENT} ${stage}/)
foreach(library IN LISTS qt_libraries)
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy
         ${NIMBREL_QT_PREFIX}/bin/${library}.dll ${stage}/)
endforeach()
foreach(library IN LISTS mingw_libraries)
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy
         ${NIMBREL_MINGW_RUNTIME}/${library}.dll ${stage}/)
endforeach()
foreach(plugin IN LISTS qt_plugins)
    get_filename_component(folder ${plugin} DIRECTORY)
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${folder}
         COMMAND ${CMAKE_COMMAND} -E copy ${NIMBREL_QT_PREFIX}/plugins/${plugin}.dll
                 ${stage}/${folder}/)
endforeach()

add_custom_command(OUTPUT ${zip}
    ${copy_commands}
    COMMAND ${CMAKE_STRIP} ${stage}/nimbrel.exe ${stage}/nimbrel-lookup.exe
            ${stage}/nimbrel-resolver.exe
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${package_name}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/package
    DEPENDS nimbrel nimbrel-lookup nimbrel-resolver
            ${PROJECT_SOURCE_DIR}/dist/windows/Data/MenuConf.ini
            ${NIMBREL_HELP_DOCUMENT}
    COMMENT "Packing ${package_name}.zip"
    VERBATIM)
add_custom_target(windows_zip DEPENDS ${zip})
