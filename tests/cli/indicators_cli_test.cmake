# SPDX-License-Identifier: GPL-3.0-or-later
# kelvo-cli on a scheme with the counter, seven-segment indicators, touchscreen, ALU and a
# text label. Included from this folder's CMakeLists.txt.
set(IND ${KELVO_FIXTURES}/indicators_all.kvo)
kelvo_cli_test(indicators_all_round_trip 0 ARGS run ${IND} --passes 0 SAME_AS ${IND})
# The NOT gate looped through a node gives the counter's clock a rising edge every second
# pass: 2 after 4 passes on the counter and its indicator. The blank touchscreen cell,
# inverted, selects subtraction: 3 - 5 gives F = 2 with M = 1 and P = 0.
kelvo_cli_test(indicators_all_four_passes 0 ARGS run ${IND} --passes 4
  STDOUT "Counter \"cnt\": [^\r]*Outputs:\\(\"1\", 0, 3, 0\\), \\(\"2\", 1, 3, 1\\), \\(\"4\", 0, 3, 2\\), \\(\"8\", 0, 3, 3\\)\r\nIndicator7 \"count\": [^\r]*Inputs:\\(\"1\", 0, 2, 0\\), \\(\"2\", 1, 2, 1\\), \\(\"4\", 0, 2, 2\\), \\(\"8\", 0, 2, 3\\); Outputs:\r\nTouchscreen \"ts\": x=20; y=150; Rows=1; Cols=2; Inputs:; Outputs:\\(\"\", 0, 5, 0\\), \\(\"\", 0, -1, -1\\)\r\n.*Text \"title\": x=20; y=5; FontSize=12; Color=clNavy; Value=Счётчик; АЛУ: 3 - 5 = -2\r\nALU \"alu\": [^\r]*Outputs:\\(\"F0\", 0, 12, 0\\), \\(\"F1\", 1, 12, 1\\), \\(\"F2\", 0, 12, 2\\), \\(\"F3\", 0, 12, 3\\), \\(\"P\", 0, 13, 0\\), \\(\"M\", 1, 14, 0\\)\r\nIndicator7 \"f\": [^\r]*Inputs:\\(\"1\", 0, 11, 0\\), \\(\"2\", 1, 11, 1\\)")
kelvo_cli_test(indicators_all_seven_passes 0 ARGS run ${IND} --passes 7
  STDOUT "Counter \"cnt\": [^\r]*Outputs:\\(\"1\", 1, 3, 0\\), \\(\"2\", 1, 3, 1\\), \\(\"4\", 0, 3, 2\\), \\(\"8\", 0, 3, 3\\)")
# Division by zero stops the run in its first pass.
kelvo_cli_test(alu_division_by_zero 3 ARGS run ${KELVO_FIXTURES}/alu_div_zero.kvo --passes 3 STDOUT "^$"
  STDERR "^kelvo-cli: simulation error in pass 1\n$")
