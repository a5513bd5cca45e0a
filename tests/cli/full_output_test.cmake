# SPDX-License-Identifier: GPL-3.0-or-later
# kelvo-cli with standard output on a full device: every command that reports there exits 1 and
# says so, and train still writes its files.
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
  if(NOT RC STREQUAL "1" OR NOT ERR MATCHES "kelvo-cli: cannot write to standard output")
    message(FATAL_ERROR "${NAME}: exit code ${RC}, expected 1\nstderr:\n${ERR}")
  endif()
endfunction()

expect_lost_output(help --help)
expect_lost_output(version --version)
expect_lost_output(command_help run --help)
expect_lost_output(run run "${F}/good.kvo")
expect_lost_output(test_passing test "${F}/sources_all.kvo" "${F}/vectors_sources.csv")
expect_lost_output(test_failing test "${EX}/half_adder.kvo" "${F}/vectors_failing.csv")
expect_lost_output(train train "${EX}/xor_net.kvo" "${EX}/xor_net.data.csv" --epochs 2 --seed 1
  --out "${WORK}/trained.kvo")
if(NOT EXISTS "${WORK}/trained.kvo")
  message(FATAL_ERROR "train: the trained scheme was not written")
endif()
file(REMOVE_RECURSE "${WORK}")
