# Runs a test program with MOX_FUZZ_SEEDS set to a folder emptied first, so that the folder holds
# the seed files its tests write now. Arguments: PROGRAM, SEEDS (the folder).
file(REMOVE_RECURSE ${SEEDS})
file(MAKE_DIRECTORY ${SEEDS})
set(ENV{MOX_FUZZ_SEEDS} ${SEEDS})
execute_process(COMMAND ${PROGRAM} --gtest_brief=1 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${rc}) while writing the fuzz seeds")
endif()
