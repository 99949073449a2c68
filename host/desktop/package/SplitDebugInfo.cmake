# Run by CPack on the staged files before it packs them. The program goes in stripped, as
# Debian's own strip leaves programs (no symbols, no compiler notes); its debug
# information stays beside the package, under the path a debugger looks up by build id:
# debug/usr/lib/debug/.build-id/NN/REST.debug, to copy to / or point gdb's
# debug-file-directory at.
file(GLOB programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program ${programs})
    execute_process(COMMAND readelf -n "${program}" OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
    if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
        message(FATAL_ERROR "${program} has no build id to file its debug information under")
    endif()
    set(debugFile "${CPACK_PACKAGE_DIRECTORY}/debug/usr/lib/debug/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")
    get_filename_component(debugFolder "${debugFile}" DIRECTORY)
    file(MAKE_DIRECTORY "${debugFolder}")
    execute_process(COMMAND objcopy --only-keep-debug --compress-debug-sections "${program}" "${debugFile}"
        COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND objcopy --strip-unneeded --remove-section=.comment --remove-section=.note
        "--add-gnu-debuglink=${debugFile}" "${program}" COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS "Debug information of ${program} in ${debugFile}")
endforeach()
