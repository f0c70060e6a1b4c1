# SPDX-License-Identifier: MIT
# Gives a Windows program the icon, the version record (the project's
# version, product "Nimbrel", company "Caldrimo") and the manifest, compiled
# by the resource compiler of the toolchain (windres for MinGW-w64).
#   nimbrel_add_program_resources(target "File description")
enable_language(RC)

function(nimbrel_add_program_resources target description)
    set(NIMBREL_RC_NAME ${target})
    set(NIMBREL_RC_FILE ${target}${CMAKE_EXECUTABLE_SUFFIX})
    set(NIMBREL_RC_DESCRIPTION "${description}")
    set(NIMBREL_RC_ICON ${PROJECT_SOURCE_DIR}/dist/windows/nimbrel.ico)
    set(NIMBREL_RC_MANIFEST ${PROJECT_SOURCE_DIR}/dist/windows/nimbrel.manifest)
    set(rc ${PROJECT_BINARY_DIR}/resources/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/dist/windows/Program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    # The resource compiler reads neither file itself as a dependency.
    set_property(SOURCE ${rc} TARGET_DIRECTORY ${target} APPEND PROPERTY OBJECT_DEPENDS
                 ${NIMBREL_RC_ICON} ${NIMBREL_RC_MANIFEST})
endfunction()
