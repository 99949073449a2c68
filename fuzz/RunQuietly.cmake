# cmake -DFUZZER=<binary> -DCORPUS=<folder> -DCRASHES=<folder> -DOPTIONS=<arg;...> -P RunQuietly.cmake
# Runs a fuzzer with its progress in <binary>.log and says in one line how it went; on a
# finding, the end of the log and the input that caused it, and a failure.
get_filename_component(name ${FUZZER} NAME)
set(log ${FUZZER}.log)
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ${FUZZER} ${OPTIONS} ${CORPUS}
    OUTPUT_FILE ${log} ERROR_FILE ${log}
    RESULT_VARIABLE result)

# The log holds whole dictionaries and raw inputs: read it as text, not as a list.
file(STRINGS ${log} runsLine REGEX "^stat::number_of_executed_units:")
string(REGEX REPLACE "[^0-9]" "" runs "${runsLine}")
if(NOT runs)
    set(runs "an unknown number of")
endif()
file(GLOB corpusFiles ${CORPUS}/*)
list(LENGTH corpusFiles corpusSize)

if(result EQUAL 0)
    message(STATUS "${name}: clean after ${runs} runs; corpus of ${corpusSize} inputs")
    return()
endif()
file(READ ${log} text)
string(LENGTH "${text}" length)
if(length GREATER 6000)
    math(EXPR start "${length} - 6000")
    string(SUBSTRING "${text}" ${start} -1 text)
endif()
file(GLOB found ${CRASHES}/*)
message(FATAL_ERROR "${name} failed (${result}) after ${runs} runs; the end of ${log}:\n${text}\n"
                    "Kept inputs: ${found}\nReplay one: ${FUZZER} <input>")
