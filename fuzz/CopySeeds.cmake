# cmake -DDESTINATION=<folder> -DSEEDS=<glob;...> -P CopySeeds.cmake
# Makes the corpus folder and copies into it whatever the globs match now (at run
# time, so that files made earlier in the build are there).
file(MAKE_DIRECTORY ${DESTINATION})
foreach(pattern ${SEEDS})
    file(GLOB found ${pattern})
    if(found)
        file(COPY ${found} DESTINATION ${DESTINATION})
    endif()
endforeach()
