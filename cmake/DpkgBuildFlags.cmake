# SPDX-License-Identifier: MIT
# Package builds take their compile and link flags from dpkg-buildflags, as
# Debian's own package builds do: stack protector, _FORTIFY_SOURCE, format
# checks, RELRO and immediate binding (hardening=+all), and a source path
# mapped to "." so the binaries do not depend on where the tree sits. The
# developer build leaves the option off and keeps the compiler's defaults.
option(NIMBREL_DPKG_BUILDFLAGS "Take the compile and link flags from dpkg-buildflags (package builds)" OFF)
if(NOT NIMBREL_DPKG_BUILDFLAGS)
    return()
endif()
find_program(NIMBREL_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
if(NOT NIMBREL_DPKG_BUILDFLAGS_PROGRAM)
    message(WARNING "NIMBREL_DPKG_BUILDFLAGS is on but dpkg-buildflags is missing: "
                    "building with the build type's flags alone")
    return()
endif()

# dpkg-buildflags maps the folder it runs in, hence the source folder.
function(nimbrel_dpkg_buildflag name out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all"
                ${NIMBREL_DPKG_BUILDFLAGS_PROGRAM} --get ${name}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${flags}" PARENT_SCOPE)
endfunction()

nimbrel_dpkg_buildflag(CPPFLAGS cppflags)
nimbrel_dpkg_buildflag(CFLAGS cflags)
nimbrel_dpkg_buildflag(CXXFLAGS cxxflags)
nimbrel_dpkg_buildflag(LDFLAGS ldflags)
# Before the build type's flags, which come later on the command line.
string(APPEND CMAKE_C_FLAGS " ${cppflags} ${cflags}")
string(APPEND CMAKE_CXX_FLAGS " ${cppflags} ${cxxflags}")
foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${ldflags}")
endforeach()
message(STATUS "dpkg-buildflags: ${cppflags} ${cxxflags} | ${ldflags}")
