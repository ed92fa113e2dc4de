# Runs a benchmark program as a test, in its short form: one repetition of a few passes over small
# inputs (VX_BENCH_SHORT and the least time of bench/ShortRun.h). The test fails when the program does not end with 0
# (an abort, a crash), when a benchmark reports an error, or when the program leaves anything in
# the temporary folder it was given or in its folder beside it ("bench-data/<program>").
#
#   cmake -DPROGRAM=<benchmark program> -P RunBench.cmake
if(NOT PROGRAM)
  message(FATAL_ERROR "RunBench.cmake: no PROGRAM given")
endif()
get_filename_component(name "${PROGRAM}" NAME)
get_filename_component(folder "${PROGRAM}" DIRECTORY)

# A temporary folder of this run's own, so that whatever is in it at the end is the program's.
set(base "$ENV{TMPDIR}")
if(NOT base)
  set(base /tmp)
endif()
string(RANDOM LENGTH 10 suffix)
set(tmp "${base}/vxbench-${name}-${suffix}")
file(MAKE_DIRECTORY "${tmp}")
set(beside "${folder}/bench-data/${name}")
file(REMOVE_RECURSE "${beside}")

set(ENV{TMPDIR} "${tmp}")
set(ENV{VX_BENCH_SHORT} 1)
execute_process(
  COMMAND "${PROGRAM}" --benchmark_min_time=0.05 --benchmark_repetitions=1
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")

set(faults "")
if(NOT result STREQUAL "0")
  list(APPEND faults "${name} ended with \"${result}\"")
endif()
string(REGEX MATCHALL "ERROR OCCURRED: '[^\n]*" errors "${output}")
foreach(error IN LISTS errors)
  list(APPEND faults "a benchmark of ${name} reported ${error}")
endforeach()
file(GLOB left RELATIVE "${tmp}" "${tmp}/*")
if(left)
  list(JOIN left ", " names)
  list(APPEND faults "${name} left in its temporary folder: ${names}")
endif()
if(EXISTS "${beside}")
  list(APPEND faults "${name} left ${beside}")
endif()
file(REMOVE_RECURSE "${tmp}" "${beside}")
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
