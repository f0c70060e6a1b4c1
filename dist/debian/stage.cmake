# SPDX-License-Identifier: MIT
# Run by cpack on the staged tree before it builds the package: what
# debhelper does for a Debian package. Strips the sections that only record
# the tool chain, compresses the manual pages, and adds the copyright file,
# the Debian changelog and the lintian overrides.
set(root ${CPACK_TEMPORARY_DIRECTORY}/usr)
set(debian ${CPACK_NIMBREL_DEBIAN_DIR})

function(nimbrel_run)
    execute_process(COMMAND ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(program bin/nimbrel bin/nimbrel-lookup libexec/nimbrel/nimbrel-resolver)
    nimbrel_run(${CPACK_NIMBREL_STRIP} --remove-section=.comment --remove-section=.note
                ${root}/${program})
endforeach()

# add_file(SOURCE DESTINATION): as Debian wants it, whatever the umask.
# (file(INSTALL) would put it below DESTDIR, which cpack sets.)
function(add_file source destination)
    get_filename_component(folder ${destination} DIRECTORY)
    while(NOT EXISTS ${folder})
        list(PREPEND new_folders ${folder})
        get_filename_component(folder ${folder} DIRECTORY)
    endwhile()
    foreach(folder IN LISTS new_folders)
        file(MAKE_DIRECTORY ${folder})
        file(CHMOD ${folder} PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
    endforeach()
    file(COPY_FILE ${source} ${destination})
    file(CHMOD ${destination} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()

set(doc ${root}/share/doc/nimbrel)
add_file(${debian}/copyright ${doc}/copyright)
add_file(${debian}/changelog ${doc}/changelog.Debian)
add_file(${debian}/lintian-overrides ${root}/share/lintian/overrides/nimbrel)

# gzip -n leaves out the name and time, which would differ from run to run.
file(GLOB pages ${root}/share/man/man*/*)
foreach(file IN LISTS pages ITEMS ${doc}/changelog.Debian)
    if(NOT file MATCHES "\\.gz$")
        nimbrel_run(gzip -9nf ${file})
    endif()
endforeach()
