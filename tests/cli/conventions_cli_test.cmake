# SPDX-License-Identifier: GPL-3.0-or-later
# kelvo-cli's command-line conventions: --version, both forms of an option's value, one clear message
# for a bad command line, machine-readable results and progress only on a terminal. Included from this
# folder's CMakeLists.txt.
set(EX ${CMAKE_SOURCE_DIR}/examples)
set(CONV_DIR ${CMAKE_CURRENT_BINARY_DIR}/conventions)
file(MAKE_DIRECTORY ${CONV_DIR})

# The version is the build's own, with the licence.
string(REPLACE "." "\\." Version "${KELVO_VERSION_4}")
kelvo_cli_test(version 0 ARGS --version
  STDOUT "^kelvo-cli \\(Kelvo\\) ${Version}\nLicense GPL-3\\.0-or-later: GNU GPL version 3 or later")

# --passes 0 and --passes=0, before or after the file, all write the file back unchanged.
kelvo_cli_test(value_after_equals 0 ARGS run ${F}/good.kvo --passes=0 SAME_AS ${F}/good.kvo)
kelvo_cli_test(option_before_file 0 ARGS run --passes 0 ${F}/good.kvo SAME_AS ${F}/good.kvo)
# After "--" a name that looks like an option is a file.
kelvo_cli_test(options_end_at_double_dash 2 ARGS run -- --passes STDERR "^File --passes not found\n$")
kelvo_cli_test(test_limit_after_equals 4 ARGS test ${EX}/half_adder.kvo ${EX}/half_adder.vectors.csv --limit=1
  STDOUT "did not settle in 1 passes")

# A bad command line: one message naming the fault and the way to the usage, exit code 1, for
# every command alike.
foreach(Case
    "run_missing_value|--passes needs a value|run|${F}/good.kvo|--passes"
    "test_missing_value|--limit needs a value|test|${EX}/half_adder.kvo|${EX}/half_adder.vectors.csv|--limit"
    "train_missing_value|--epochs needs a value|train|${EX}/xor_net.kvo|${EX}/xor_net.data.csv|--epochs"
    "run_unknown|unknown option --frob for run|run|${F}/good.kvo|--frob=2"
    "test_unknown|unknown option --frob for test|test|${EX}/half_adder.kvo|${EX}/half_adder.vectors.csv|--frob"
    "train_unknown|unknown option --frob for train|train|${EX}/xor_net.kvo|${EX}/xor_net.data.csv|--frob|1"
    "switch_with_value|--stats takes no value|run|${F}/good.kvo|--stats=yes"
    "given_twice|--passes is given more than once|run|${F}/good.kvo|--passes|1|--passes=2"
    "ambiguous|ambiguous option --p \\(--passes, --probe\\)|run|${F}/good.kvo|--p|1"
    "short_unknown|unknown option -x|run|${F}/good.kvo|-x"
    "bad_format|--format is text, junit, json or csv, not \"xml\"|test|${EX}/half_adder.kvo|${EX}/half_adder.vectors.csv|--format=xml"
    "bad_tolerance|--tolerance needs a number of 0 or more, not \"-1\"|test|${EX}/half_adder.kvo|${EX}/half_adder.vectors.csv|--tolerance|-1"
    "bad_rate|--rate needs a positive number, not \"0\"|train|${EX}/xor_net.kvo|${EX}/xor_net.data.csv|--rate=0"
    "bad_seed|--seed needs a whole number of 0 or more, not \"-3\"|train|${EX}/xor_net.kvo|${EX}/xor_net.data.csv|--seed|-3"
    "empty_out|--out needs a file name|run|${F}/good.kvo|--out=")
  string(REPLACE "|" ";" Parts "${Case}")
  list(POP_FRONT Parts Name Message Command)
  kelvo_cli_test(usage_${Name} 1 ARGS ${Command} ${Parts} STDOUT "^$"
    STDERR "^kelvo-cli: ${Message}\n\\(kelvo-cli ${Command} --help shows its usage\\)\n$")
endforeach()
kelvo_cli_test(unknown_top_option 1 ARGS --frob STDERR "^kelvo-cli: unknown option --frob\n")

# Each command's --help: its usage and its options, exit code 0, whatever else is on the line.
kelvo_cli_test(run_help 0 ARGS run --help STDOUT "^Usage: kelvo-cli run FILE\\.kvo \\[OPTIONS\\]\n.*  --vcd OUT\\.vcd ")
kelvo_cli_test(test_help 0 ARGS test x.kvo -h STDOUT "^Usage: kelvo-cli test FILE\\.kvo VECTORS\\.csv \\[OPTIONS\\]\n.*  --format FORMAT ")

# run --stats: the passes, the time and the element counts as JSON; the scheme only with --out.
kelvo_cli_test(run_stats 0 ARGS run ${EX}/half_adder.kvo --passes 5 --stats
  STDOUT "^{\"scheme\": \"[^\"]*half_adder\\.kvo\", \"passes\": 5, \"seconds\": [0-9.e+-]+, \"passes_per_second\": [0-9.e+-]+, \"elements\": 24, \"kinds\": {\"TAnd\": 2, \"TConnector\": 12, \"TLamp\": 2, \"TNode\": 3, \"TNot\": 1, \"TOnOff\": 2, \"TOr\": 1, \"TText\": 1}}\n$")
kelvo_cli_test(run_stats_with_out 0 ARGS run ${EX}/half_adder.kvo --stats --out ${CONV_DIR}/stats.kvo
  STDOUT "^{\"scheme\": .*\"passes\": 1, " OUT_FILE ${CONV_DIR}/stats.kvo OUT_MATCH "^Kelvo\r\n")

# test --format: JUnit XML, JSON and CSV of the same failing table.
kelvo_cli_test(test_junit 4 ARGS test ${EX}/half_adder.kvo ${F}/vectors_failing.csv --format junit
  STDOUT "^<\\?xml version=\"1\\.0\" encoding=\"UTF-8\"\\?>\n<testsuites tests=\"4\" failures=\"2\" errors=\"0\">\n  <testsuite name=\"vectors_failing\\.csv\" tests=\"4\" failures=\"2\" errors=\"0\">\n    <testcase classname=\"half_adder\\.kvo\" name=\"row 2\"/>\n    <testcase classname=\"half_adder\\.kvo\" name=\"row 3\">\n      <failure message=\"S: expected 1, got 0; C: expected 0, got 1\"/>\n    </testcase>\n    <testcase classname=\"half_adder\\.kvo\" name=\"row 4\"/>\n    <testcase classname=\"half_adder\\.kvo\" name=\"row 5\">\n      <failure message=\"S: expected 0, got 1\"/>\n    </testcase>\n  </testsuite>\n</testsuites>\n$")
kelvo_cli_test(test_json 4 ARGS test ${EX}/half_adder.kvo ${F}/vectors_failing.csv --format=json
  STDOUT "^{\"scheme\": \"[^\"]*half_adder\\.kvo\", \"table\": \"[^\"]*vectors_failing\\.csv\", \"rows\": \\[{\"line\": 2, \"passed\": true, \"passes\": 2, \"settled\": true, \"checks\": \\[{\"column\": \"S\", \"expected\": \"0\", \"actual\": \"0\", \"ok\": true}, .*{\"line\": 3, \"passed\": false, .*{\"column\": \"C\", \"expected\": \"0\", \"actual\": \"1\", \"ok\": false}\\]}, .*\\], \"checked\": 4, \"passed\": 2, \"failed\": 2, \"error\": null}\n$")
kelvo_cli_test(test_csv 4 ARGS test ${EX}/half_adder.kvo ${F}/vectors_failing.csv --format csv
  STDOUT "^line,result,passes,settled,failures\r\n2,pass,2,1,\r\n3,fail,2,1,\"S: expected 1, got 0; C: expected 0, got 1\"\r\n4,pass,2,1,\r\n5,fail,2,1,\"S: expected 0, got 1\"\r\n$")
# A pass that fails: the rows done, then the error as a JUnit error and in the JSON.
file(WRITE ${CONV_DIR}/fails.kvo "Kelvo\r\n2.0\r\n2\r\n"
  "Lamp \"L\": x=20; y=30; Color=clRed; FontSize=10; Text=; Inputs:(\"\", 0, -1, -1); Outputs:\r\n"
  "Not \"\": x=1; y=2; Inputs:; Outputs:\r\n")
file(WRITE ${CONV_DIR}/fails.csv "L\n0\n")
kelvo_cli_test(test_junit_error 3 ARGS test ${CONV_DIR}/fails.kvo ${CONV_DIR}/fails.csv --format junit
  STDOUT "<testsuites tests=\"1\" failures=\"0\" errors=\"1\">.*<testcase classname=\"fails\\.kvo\" name=\"row 2\">\n      <error message=\"simulation error in row 2, pass 1\"/>"
  STDERR "^kelvo-cli: simulation error in row 2, pass 1\n$")
kelvo_cli_test(test_json_error 3 ARGS test ${CONV_DIR}/fails.kvo ${CONV_DIR}/fails.csv --format json
  STDOUT "\"rows\": \\[\\], \"checked\": 0, \"passed\": 0, \"failed\": 0, \"error\": \"simulation error in row 2, pass 1\"}\n$")

# Without a terminal no progress: standard error stays empty on a long run.
kelvo_cli_test(no_progress_without_terminal 0 ARGS run ${EX}/counter.kvo --passes 3000 --out ${CONV_DIR}/quiet.kvo
  STDOUT "^$" STDERR "^$")
# On a terminal, progress on standard error, wiped at the end; --quiet turns it off.
find_program(SCRIPT_PROGRAM script)
if(SCRIPT_PROGRAM)
  add_test(NAME cli_progress_on_terminal COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:kelvo-cli>
    -DSCRIPT=${SCRIPT_PROGRAM} -DEX=${EX} -DOUT_DIR=${CONV_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/progress_cli_test.cmake)
endif()
