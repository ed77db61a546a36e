# Runs a fuzz target built with the plain driver over its inputs, in a fresh working folder with
# TMPDIR set to a fresh folder of its own, and fails when the target fails (an abort, a leak or a
# sanitizer's finding end it with an error), when a seed pattern finds no file, or when the target
# leaves a file in its working folder, in its TMPDIR or in /tmp under a name with "fuzz" in it.
# Arguments: TARGET (the program), SEEDS (beginnings of seed file paths: every file whose path
# begins so is an input), INPUTS (files and folders given as they are), WORK (the folder for the
# run); the lists are joined by '|'.
string(REPLACE "|" ";" SEEDS "${SEEDS}")
string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(args "")
foreach(pattern IN LISTS SEEDS)
  if(pattern STREQUAL "")
    continue()
  endif()
  file(GLOB found LIST_DIRECTORIES false "${pattern}*")
  if(NOT found)
    message(FATAL_ERROR "No seed file begins with ${pattern}")
  endif()
  list(APPEND args ${found})
endforeach()
list(APPEND args ${INPUTS})

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/cwd ${WORK}/tmp)
file(GLOB before LIST_DIRECTORIES true /tmp/*fuzz*)
set(ENV{TMPDIR} ${WORK}/tmp)
execute_process(COMMAND ${TARGET} ${args} WORKING_DIRECTORY ${WORK}/cwd RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TARGET} failed (${rc})")
endif()
file(GLOB after LIST_DIRECTORIES true /tmp/*fuzz*)
list(REMOVE_ITEM after ${before} "")
file(GLOB_RECURSE left LIST_DIRECTORIES true ${WORK}/cwd/* ${WORK}/tmp/*)
if(after OR left)
  message(FATAL_ERROR "${TARGET} left files behind: ${after} ${left}")
endif()
