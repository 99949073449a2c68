include(GoogleTest)

# The environment every test process starts with (TestEnvironmentDefaults.cpp), set
# inside the process: the discovery script cannot carry a list of variables through to
# the tests. An object library, so each test binary links its static set-up in whole.
add_library(glissando_test_environment OBJECT ${CMAKE_CURRENT_LIST_DIR}/TestEnvironmentDefaults.cpp)
target_compile_definitions(glissando_test_environment PRIVATE
    GLISSANDO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" GLISSANDO_BUILD_DIR="${PROJECT_BINARY_DIR}")

# glissando_add_test(NAME n SOURCES ... [LIBS ...] [JVM] [SERIAL] [LABELS ...] [RESOURCE_LOCK name])
# A GoogleTest binary whose cases ctest runs one by one. JVM binaries host a real JVM:
# sanitizer builds leave them out, and they carry the label "jvm". Cases that hold the
# same RESOURCE_LOCK never run at the same time. Every test process has
# SDL_AUDIODRIVER=dummy, SDL_VIDEODRIVER=dummy, GLISSANDO_SOURCE_DIR and GLISSANDO_BUILD_DIR
# set unless its environment already has them, and a HOME, XDG folders and TMPDIR of its
# own, removed when it exits.
function(glissando_add_test)
    cmake_parse_arguments(T "JVM;SERIAL" "NAME;RESOURCE_LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
    if(T_JVM AND GLISSANDO_SANITIZE)
        return()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    set_property(GLOBAL APPEND PROPERTY GLISSANDO_TEST_TARGETS ${T_NAME})
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    # A cross build runs its tests through an emulator, and so must a test that starts
    # one of the build's own programs (tests/support/OwnProgram.h).
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
    target_compile_definitions(${T_NAME} PRIVATE
        GLISSANDO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" GLISSANDO_BUILD_DIR="${PROJECT_BINARY_DIR}"
        GLISSANDO_TEST_EMULATOR="${emulator}")
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} glissando_test_environment GTest::gtest GTest::gmock)
    if(NOT "main" IN_LIST T_LABELS)
        target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
    endif()
    set(labels ${T_LABELS})
    list(REMOVE_ITEM labels main)
    if(T_JVM)
        list(APPEND labels jvm)
    endif()
    set(properties "")
    if(labels)
        string(APPEND properties " LABELS \"${labels}\"")
    endif()
    if(T_RESOURCE_LOCK)
        string(APPEND properties " RESOURCE_LOCK ${T_RESOURCE_LOCK}")
    endif()
    # SERIAL cases run with nothing beside them: they measure sound against a real-time
    # server, which a machine of two cores busy with other tests cannot keep to.
    if(T_SERIAL)
        string(APPEND properties " RUN_SERIAL TRUE")
    endif()
    gtest_discover_tests(${T_NAME}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        DISCOVERY_MODE PRE_TEST)
    # The discovery script spreads a list value over the key/value pairs of PROPERTIES,
    # where a second label would become a property of its own: the properties are set
    # instead on the list of tests discovery leaves, by a script ctest reads after its own.
    if(properties)
        set(script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_properties.cmake")
        file(WRITE "${script}"
            "if(${T_NAME}_TESTS)\n"
            "  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES${properties})\n"
            "endif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
    endif()
endfunction()
