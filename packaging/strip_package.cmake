# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged package tree: strips the programs as Debian's dh_strip does, dropping the
# symbols and the .comment and .note sections a package does not need.
file(GLOB_RECURSE Programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
if(NOT Programs)
  file(GLOB_RECURSE Programs "${CPACK_TEMPORARY_DIRECTORY}/*/bin/*")
endif()
foreach(P ${Programs})
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded "${P}"
    RESULT_VARIABLE RC)
  if(NOT RC EQUAL 0)
    message(FATAL_ERROR "strip failed on ${P}")
  endif()
endforeach()
if(NOT Programs)
  message(FATAL_ERROR "strip_package: no programs found under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
