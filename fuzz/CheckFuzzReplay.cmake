# The replay's own test: runs RunFuzzTarget.cmake on the planted target (PlantedWrites.cpp) with
# planted behaviour and checks what the replay says. MODE:
#   StrayWrites        every change outside the target's TMPDIR fails the run, which names the
#                      path and the target, is refused (nothing is made), and is found even when
#                      an earlier run left the same file; a target that keeps to its TMPDIR and
#                      only reads elsewhere passes; a watcher that does not load fails the run.
#   OtherPrograms      files that another program makes in /tmp and in the home folder while the
#                      target runs do not fail it.
#   ConcurrentTargets  of two targets run at once, only the one that wrote outside its TMPDIR
#                      fails, and its message names it.
#   Failures           with the watcher in, an abort still fails the run, and in the sanitizer
#                      build (SANITIZE set) a leak and a read past a heap block do too.
# Arguments: MODE, PLANTED (the planted target), RUNNER (RunFuzzTarget.cmake), WATCH, PRELOAD (as
# the runner takes them), WORK (a folder for the test), SANITIZE.
cmake_policy(VERSION 3.24)
file(REMOVE_RECURSE ${WORK})
set(home ${WORK}/home)
file(MAKE_DIRECTORY ${home})
set(ENV{HOME} ${home})
unset(ENV{XDG_CONFIG_HOME})
unset(ENV{MOX_CONFIG_DIR})
# Names in the shared /tmp are this run's own.
string(RANDOM LENGTH 10 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 unique)
set(failures "")

# Writes the steps (lines of tab-separated fields) of the run `name` and sets `out` to the
# runner's command for it (the target's TMPDIR is ${WORK}/<name>/tmp).
function(runner_command out name target steps)
  file(WRITE ${WORK}/${name}.steps "${steps}\n")
  set(${out} ${CMAKE_COMMAND} -DTARGET=${target} -DSEEDS= -DINPUTS=${WORK}/${name}.steps
             -DWORK=${WORK}/${name} -DWATCH=${WATCH} -DPRELOAD=${PRELOAD} -P ${RUNNER}
      PARENT_SCOPE)
endfunction()

# Runs the planted target through the replay, which must fail naming the target and every one
# of the paths in ARGN.
function(expect_refused name steps)
  runner_command(command ${name} ${PLANTED} "${steps}")
  execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(wrong "")
  if(rc EQUAL 0)
    string(APPEND wrong "  the replay passed\n")
  endif()
  string(FIND "${out}" "${PLANTED} wrote outside its TMPDIR ${WORK}/${name}/tmp:" at)
  if(at LESS 0)
    string(APPEND wrong "  the replay did not blame ${PLANTED}\n")
  endif()
  foreach(path IN LISTS ARGN)
    string(FIND "${out}" "${path}" at)
    if(at LESS 0)
      string(APPEND wrong "  the replay did not name ${path}\n")
    endif()
  endforeach()
  if(wrong)
    set(failures "${failures}${name}:\n${wrong}${out}\n" PARENT_SCOPE)
  endif()
endfunction()

function(expect_passed name out rc)
  if(NOT rc EQUAL 0)
    set(failures "${failures}${name}: the replay failed:\n${out}\n" PARENT_SCOPE)
  endif()
endfunction()

function(expect_missing)
  foreach(path IN LISTS ARGN)
    if(EXISTS ${path} OR IS_SYMLINK ${path})
      string(APPEND failures "${path} was made, not refused\n")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "StrayWrites")
  set(systemTemp /tmp/mox_x-${unique}.conf)
  set(left ${home}/left.conf)
  file(WRITE ${left} "kept")
  set(cases HomeFolder SystemTemp LeftByAnEarlierRun CurrentFolder SettingsFolder Names
            ExistingFiles ThroughALink TemporaryFile ChildProcess)
  # Each case: its steps, then the paths the replay must name.
  set(HomeFolder_steps "fopen\t${home}/x.conf")
  set(HomeFolder_paths "fopen ${home}/x.conf")
  set(SystemTemp_steps "fopen\t${systemTemp}")
  set(SystemTemp_paths "fopen ${systemTemp}")
  set(LeftByAnEarlierRun_steps "ofstream\t${left}")
  set(LeftByAnEarlierRun_paths "${left}")
  set(CurrentFolder_steps "open\tx.conf")
  set(CurrentFolder_paths "open ${WORK}/CurrentFolder/cwd/x.conf")
  set(SettingsFolder_steps "settings")
  set(SettingsFolder_paths "${home}/.config")
  set(tmp ${WORK}/Names/tmp)
  string(CONCAT Names_steps "mkdir\t${home}/made\nfopen\t${tmp}/a\n"
                "rename\t${tmp}/a\t${home}/moved\n"
                "link\t${tmp}/a\t${home}/linked\nsymlink\t${tmp}/a\t${home}/sym\n"
                "rename\t${left}\t${tmp}/b\nunlink\t${tmp}/a")
  set(Names_paths "mkdir ${home}/made" "rename to ${home}/moved" "link ${home}/linked"
                  "symlink ${home}/sym" "rename from ${left}")
  set(ExistingFiles_steps "truncate\t${left}\nunlink\t${left}\nopenat\t${home}\tat.conf")
  set(ExistingFiles_paths "truncate ${left}" "unlink ${left}" "openat ${home}/at.conf")
  set(tmp ${WORK}/ThroughALink/tmp)
  string(CONCAT ThroughALink_steps "symlink\t${home}/target.conf\t${tmp}/out\n"
                "fopen\t${tmp}/out\nunlink\t${tmp}/out")
  set(ThroughALink_paths "${home}/target.conf")
  set(TemporaryFile_steps "mkstemp\t/tmp/mox_${unique}_XXXXXX")
  set(TemporaryFile_paths "mkstemp /tmp/mox_${unique}_XXXXXX")
  set(ChildProcess_steps "spawn\techo x > ${home}/child.conf")
  set(ChildProcess_paths "${home}/child.conf")
  foreach(case IN LISTS cases)
    expect_refused(${case} "${${case}_steps}" ${${case}_paths})
  endforeach()
  expect_missing(${home}/x.conf ${systemTemp} ${WORK}/CurrentFolder/cwd/x.conf ${home}/.config
                 ${home}/made ${home}/moved ${home}/linked ${home}/sym ${home}/at.conf
                 ${home}/target.conf ${home}/child.conf)
  set(kept "")
  if(EXISTS ${left})
    file(READ ${left} kept)
  endif()
  if(NOT kept STREQUAL "kept")
    string(APPEND failures "${left} was changed or removed\n")
  endif()
  file(REMOVE ${systemTemp})

  # Keeping to its TMPDIR, reading elsewhere.
  set(tmp ${WORK}/Clean/tmp)
  string(CONCAT clean "fopen\t${tmp}/a\nmkdir\t${tmp}/d\nrename\t${tmp}/a\t${tmp}/d/b\n"
                      "unlink\t${tmp}/d/b\nrmdir\t${tmp}/d\nread\t${left}")
  runner_command(command Clean ${PLANTED} "${clean}")
  execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  expect_passed(Clean "${out}" "${rc}")

  # A watcher that is missing, or that cannot be preloaded, watches nothing.
  foreach(watch ${WORK}/missing.so ${WORK}/Clean.steps)
    set(WATCH ${watch})
    runner_command(command Unwatched ${PLANTED} "fopen\t${home}/unwatched.conf")
    execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(rc EQUAL 0 OR NOT out MATCHES "The write watcher ${watch} (is missing|did not watch)")
      string(APPEND failures "The replay did not see that ${watch} watched nothing:\n${out}\n")
    endif()
  endforeach()
  file(REMOVE ${home}/unwatched.conf)
elseif(MODE STREQUAL "OtherPrograms")
  # The other program (a shell the replay did not start) makes its files once the target has
  # started and is waiting for them.
  set(other /tmp/mox_fuzz_other-${unique}.conf)
  runner_command(command Other ${PLANTED}
                 "say\tstarted\nwaitfor\t${other}\nwaitfor\t${home}/other.conf")
  execute_process(COMMAND ${command}
                  COMMAND sh -c "read line && : > ${other} && : > ${home}/other.conf"
                  RESULTS_VARIABLE rcs OUTPUT_VARIABLE out ERROR_VARIABLE out)
  list(GET rcs 0 rc)
  expect_passed(Other "${out}" "${rc}")
  file(REMOVE ${other})
elseif(MODE STREQUAL "ConcurrentTargets")
  # Once B runs, A writes in /tmp, then tells B, which ends only then.
  set(stray /tmp/mox_fuzz_x-${unique}.conf)
  set(ready ${WORK}/B/tmp/ready)
  file(COPY_FILE ${PLANTED} ${WORK}/planted_a)
  file(COPY_FILE ${PLANTED} ${WORK}/planted_b)
  runner_command(a A ${WORK}/planted_a "waitfor\t${ready}\nfopen\t${stray}\nsay\twritten")
  runner_command(b B ${WORK}/planted_b "fopen\t${ready}\nreadline\nunlink\t${ready}")
  execute_process(COMMAND ${a} COMMAND ${b} RESULTS_VARIABLE rcs OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  list(GET rcs 0 rcA)
  list(GET rcs 1 rcB)
  if(rcA EQUAL 0 OR NOT out MATCHES "planted_a wrote outside its TMPDIR [^\n]*\n  fopen ${stray}")
    string(APPEND failures "A's write was not charged to A:\n${out}\n")
  endif()
  expect_passed(B "${out}" "${rcB}")
  string(FIND "${out}" "planted_b wrote" at)
  if(at GREATER_EQUAL 0)
    string(APPEND failures "A's write was charged to B:\n${out}\n")
  endif()
  expect_missing(${stray})
  file(REMOVE ${stray})
elseif(MODE STREQUAL "Failures")
  set(cases "abort|${PLANTED} failed")
  if(SANITIZE)
    list(APPEND cases "leak|LeakSanitizer: detected memory leaks"
         "overflow|AddressSanitizer: heap-buffer-overflow")
  endif()
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 step)
    list(GET case 1 expected)
    runner_command(command ${step} ${PLANTED} "${step}")
    execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(FIND "${out}" "${expected}" at)
    if(rc EQUAL 0 OR at LESS 0)
      string(APPEND failures "The planted ${step} did not fail with \"${expected}\":\n${out}\n")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "Unknown MODE ${MODE}")
endif()

if(failures)
  # As written (an error's text would be wrapped), then the error.
  message(NOTICE "${failures}")
  message(FATAL_ERROR "The replay's check ${MODE} failed")
endif()
file(REMOVE_RECURSE ${WORK})
