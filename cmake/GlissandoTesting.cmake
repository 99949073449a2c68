include(GoogleTest)

# glissando_add_test(NAME n SOURCES ... [LIBS ...] [JVM] [LABELS ...])
# A GoogleTest binary whose cases ctest runs one by one. JVM binaries host a real JVM:
# sanitizer builds leave them out, and they carry the label "jvm".
function(glissando_add_test)
    cmake_parse_arguments(T "JVM" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    if(T_JVM AND GLISSANDO_SANITIZE)
        return()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
    if(NOT "main" IN_LIST T_LABELS)
        target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
    endif()
    set(labels ${T_LABELS})
    list(REMOVE_ITEM labels main)
    if(T_JVM)
        list(APPEND labels jvm)
    endif()
    # An empty LABELS value would swallow the next property name.
    set(properties ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;GLISSANDO_SOURCE_DIR=${PROJECT_SOURCE_DIR};GLISSANDO_BUILD_DIR=${PROJECT_BINARY_DIR}")
    if(labels)
        list(APPEND properties LABELS "${labels}")
    endif()
    gtest_discover_tests(${T_NAME}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ${properties})
endfunction()
