# SPDX-License-Identifier: GPL-3.0-or-later
# kelvo-cli on odd output targets: an empty file name, and a write cut by the file-size limit.
#   CLI, FIXTURE (a scheme whose output is larger than 512 bytes), WORK (a folder for this test).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# An empty name is refused: nothing goes to standard output instead.
execute_process(COMMAND "${CLI}" run "${FIXTURE}" --out "" RESULT_VARIABLE RC OUTPUT_VARIABLE OUT ERROR_VARIABLE ERR)
if(NOT RC STREQUAL "1" OR NOT OUT STREQUAL "" OR NOT ERR MATCHES "--out needs a file name")
  message(FATAL_ERROR "--out \"\": exit code ${RC}\nstdout:\n${OUT}\nstderr:\n${ERR}")
endif()

# One block of 512 bytes: the write fails with a message, the old file stays, nothing is left.
set(TARGET "${WORK}/out.kvo")
file(WRITE "${TARGET}" "old\n")
execute_process(COMMAND sh -c "ulimit -f 1 && exec \"$0\" run \"$1\" --out \"$2\"" "${CLI}" "${FIXTURE}" "${TARGET}"
  RESULT_VARIABLE RC OUTPUT_VARIABLE OUT ERROR_VARIABLE ERR)
if(NOT RC STREQUAL "1" OR NOT ERR MATCHES "превысил допустимый размер")
  message(FATAL_ERROR "file-size limit: exit code ${RC} (a text means a signal ended it)\nstderr:\n${ERR}")
endif()
file(READ "${TARGET}" KEPT)
if(NOT KEPT STREQUAL "old\n")
  message(FATAL_ERROR "file-size limit: the old file was changed:\n${KEPT}")
endif()
file(GLOB LEFT LIST_DIRECTORIES true "${WORK}/*" "${WORK}/.*")
if(NOT LEFT STREQUAL "${TARGET}")
  message(FATAL_ERROR "file-size limit: files left behind: ${LEFT}")
endif()
file(REMOVE_RECURSE "${WORK}")
