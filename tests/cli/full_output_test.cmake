# SPDX-License-Identifier: GPL-3.0-or-later
# kelvo-cli with standard output on a full device: every command that reports there exits 1 and
# says so once, and train still writes its files.
#   CLI, F (the fixtures), EX (the examples), WORK (a folder for this test).
if(NOT EXISTS /dev/full)
  message(STATUS "no /dev/full here: nothing to check")
  return()
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(expect_lost_output NAME)
  execute_process(COMMAND sh -c "exec \"$@\" >/dev/full" sh "${CLI}" ${ARGN}
    RESULT_VARIABLE RC ERROR_VARIABLE ERR)
  # Said once, however many checks the command makes.
  string(REGEX MATCHALL "kelvo-cli: cannot write to standard output" SAID "${ERR}")
  list(LENGTH SAID TIMES)
  if(NOT RC STREQUAL "1" OR NOT TIMES EQUAL 1)
    message(FATAL_ERROR "${NAME}: exit code ${RC}, expected 1 and the message once\nstderr:\n${ERR}")
  endif()
endfunction()

expect_lost_output(help --help)
expect_lost_output(version --version)
expect_lost_output(command_help run --help)
expect_lost_output(run run "${F}/good.kvo")
expect_lost_output(run_stats run --stats "${F}/good.kvo")
expect_lost_output(test_passing test "${F}/sources_all.kvo" "${F}/vectors_sources.csv")
expect_lost_output(test_failing test "${EX}/half_adder.kvo" "${F}/vectors_failing.csv")
expect_lost_output(train train "${EX}/xor_net.kvo" "${EX}/xor_net.data.csv" --epochs 2 --seed 1
  --out "${WORK}/trained.kvo")
if(NOT EXISTS "${WORK}/trained.kvo")
  message(FATAL_ERROR "train: the trained scheme was not written")
endif()
file(REMOVE_RECURSE "${WORK}")
