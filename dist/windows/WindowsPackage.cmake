# SPDX-License-Identifier: MIT
# The Windows package: a zip of one folder that runs as it stands, with the
# programs (nimbrel-console keeps the Tools menu's console programs open),
# the Qt libraries and plugins they load (no others), the MinGW runtime,
# Data\MenuConf.ini, the help text and the licences of everything bundled
# (CR LF line ends, for Notepad); and an installer of the same folder
# (NSIS's makensis).
#   cmake --build build-win --target windows_zip
#   cmake --build build-win --target windows_installer
# With a certificate in the environment the programs and the installer are
# signed (scripts/sign-windows.sh); without one that step says it skipped.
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

set(crlf_copy ${PROJECT_SOURCE_DIR}/dist/windows/CrlfCopy.cmake)
set(copy_commands
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/Data
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:nimbrel> $<TARGET_FILE:nimbrel-lookup>
            $<TARGET_FILE:nimbrel-resolver> $<TARGET_FILE:nimbrel-console> ${stage}/
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/dist/windows/Data/MenuConf.ini ${stage}/Data/
    COMMAND ${CMAKE_COMMAND} -E copy ${NIMBREL_HELP_DOCUMENT} ${stage}/
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/LICENSE
            -DDESTINATION=${stage}/LICENSE.txt -P ${crlf_copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/licenses)
# Every file of the package, for the uninstaller, which removes only these.
set(package_files nimbrel.exe nimbrel-lookup.exe nimbrel-resolver.exe nimbrel-console.exe
    Data/MenuConf.ini Help.txt LICENSE.txt)
set(package_folders Data licenses)
file(GLOB licence_files RELATIVE ${PROJECT_SOURCE_DIR}/dist/windows
     ${PROJECT_SOURCE_DIR}/dist/windows/licenses/*)
list(APPEND package_files ${licence_files})
list(TRANSFORM licence_files PREPEND ${PROJECT_SOURCE_DIR}/dist/windows/ OUTPUT_VARIABLE licence_sources)
# The licences every bundled library needs (licenses/THIRD-PARTY.txt lists
# them), with CR LF line ends.
foreach(file IN LISTS licence_files)
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/dist/windows/${file}
         -DDESTINATION=${stage}/${file} -P ${crlf_copy})
endforeach()
foreach(library IN LISTS qt_libraries)
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy
         ${NIMBREL_QT_PREFIX}/bin/${library}.dll ${stage}/)
    list(APPEND package_files ${library}.dll)
endforeach()
foreach(library IN LISTS mingw_libraries)
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy
         ${NIMBREL_MINGW_RUNTIME}/${library}.dll ${stage}/)
    list(APPEND package_files ${library}.dll)
endforeach()
foreach(plugin IN LISTS qt_plugins)
    get_filename_component(folder ${plugin} DIRECTORY)
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${folder}
         COMMAND ${CMAKE_COMMAND} -E copy ${NIMBREL_QT_PREFIX}/plugins/${plugin}.dll
                 ${stage}/${folder}/)
    list(APPEND package_files ${plugin}.dll)
    list(APPEND package_folders ${folder})
endforeach()

add_custom_command(OUTPUT ${zip}
    ${copy_commands}
    COMMAND ${CMAKE_STRIP} ${stage}/nimbrel.exe ${stage}/nimbrel-lookup.exe
            ${stage}/nimbrel-resolver.exe ${stage}/nimbrel-console.exe
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh ${stage}/nimbrel.exe
            ${stage}/nimbrel-lookup.exe ${stage}/nimbrel-resolver.exe ${stage}/nimbrel-console.exe
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${package_name}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/package
    DEPENDS nimbrel nimbrel-lookup nimbrel-resolver nimbrel-console
            ${PROJECT_SOURCE_DIR}/dist/windows/Data/MenuConf.ini
            ${NIMBREL_HELP_DOCUMENT} ${PROJECT_SOURCE_DIR}/LICENSE ${licence_sources} ${crlf_copy}
    COMMENT "Packing ${package_name}.zip"
    VERBATIM)
add_custom_target(windows_zip DEPENDS ${zip})

# The installer, from the folder the zip was packed from.
find_program(NIMBREL_MAKENSIS makensis)
set(uninstall_list ${PROJECT_BINARY_DIR}/package/uninstall-files.nsh)
set(uninstall_lines "; Made by the build: the package's files and folders.\n")
foreach(file IN LISTS package_files)
    string(REPLACE "/" "\\" file "${file}")
    string(APPEND uninstall_lines "Delete \"$INSTDIR\\${file}\"\n")
endforeach()
list(REMOVE_DUPLICATES package_folders)
foreach(folder IN LISTS package_folders)
    string(REPLACE "/" "\\" folder "${folder}")
    string(APPEND uninstall_lines "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
file(CONFIGURE OUTPUT ${uninstall_list} CONTENT "${uninstall_lines}")
set(installer ${PROJECT_BINARY_DIR}/${package_name}-setup.exe)
add_custom_command(OUTPUT ${installer}
    COMMAND ${NIMBREL_MAKENSIS} -V2 -DSTAGE=${stage} -DVERSION=${PROJECT_VERSION}
            -DOUTFILE=${installer} -DICON=${PROJECT_SOURCE_DIR}/dist/windows/nimbrel.ico
            -DFILE_LIST=${uninstall_list} ${PROJECT_SOURCE_DIR}/dist/windows/installer.nsi
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh ${installer}
    DEPENDS ${zip} ${PROJECT_SOURCE_DIR}/dist/windows/installer.nsi ${uninstall_list}
            ${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh
    COMMENT "Building ${package_name}-setup.exe"
    VERBATIM)
add_custom_target(windows_installer DEPENDS ${installer})
